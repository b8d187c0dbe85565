#pragma once
// How the wall's opponents go for the crowd: they charge at the leader once it has climbed to
// within `triggerdist` below their starting height, with a steady force along the line to it.
#include "engine/core/Transform.hpp"

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

// True once the level is won or lost, or when there is no roster to play against.
bool levelOver();
// The leader, if it is close enough to charge at: gap = starting height - leader height < triggerdist.
engine::Transform* chargeTarget(float initheight, float triggerdist);
// A continuous force of size `force` on `body` from `from` towards `to` (none when they coincide).
void pushTowards(engine::Rigidbody* body, glm::vec3 from, glm::vec3 to, float force);
