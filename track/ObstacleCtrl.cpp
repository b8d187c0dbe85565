#include "track/ObstacleCtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/GameManager.hpp"
#include "game/PlayerController.hpp"
#include "track/HitBurst.hpp"

// The climber's own main collider counts, not its loose body parts.
void ObstacleCtrl::onTriggerEnter(engine::Collider& other) {
  auto* climber = other.gameObject().getComponent<PlayerController>();
  GameManager* gm = GameManager::live();
  if (climber && gm && gm->removeparticular(climber)) HitBurst::at(world(), climber->transform().position(), {1, 1, 1, 1}, 0.8f);
}
