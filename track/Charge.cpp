/*
 * Holds the stateless range and force rules that the opponents share.
 */
#include "track/Charge.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "game/GameManager.hpp"

#include <glm/geometric.hpp>

bool levelOver() {
  const GameManager* gm = GameManager::live();
  return !gm || gm->gameover;
}

// With initheight 30 and triggerdist 10, a leader at 20 is still out of range and one at 20.5 is
// in; one above 30 counts too.
engine::Transform* chargeTarget(float initheight, float triggerdist) {
  if (levelOver()) return nullptr;
  engine::Transform* leader = GameManager::live()->primarytarget();
  return leader && initheight - leader->position().y < triggerdist ? leader : nullptr;
}

void pushTowards(engine::Rigidbody* body, glm::vec3 from, glm::vec3 to, float force) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (body && len > 0) body->addForce(d * (force / len), engine::ForceMode::Force);
}
