#pragma once
// A short burst where a blow lands: a ring of small cubes flies out of the point and shrinks
// away, and the burst's object goes after `life` seconds. The directions are fixed, not drawn,
// so a burst never shifts the level's random draws.
#include "engine/core/Behaviour.hpp"

#include <glm/vec3.hpp>

namespace engine {
class World;
}

class HitBurst : public engine::Behaviour {
  SWARM_COMPONENT(HitBurst)

  static constexpr int kPieces = 10;

  float life = 0.35f;  // seconds
  float reach = 1.2f;  // units the pieces fly out
  float piece = 0.22f; // edge of a piece at the start
  engine::Color color{1, 0.9f, 0.4f, 1};

  // A burst at a point of the world; `scale` grows it (the boss's fall is a big one).
  static HitBurst& at(engine::World& world, glm::vec3 position, engine::Color color, float scale = 1);

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

private:
  float t = 0;
};
