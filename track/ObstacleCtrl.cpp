#include "track/ObstacleCtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/GameManager.hpp"
#include "game/PlayerController.hpp"

// The climber's own main collider counts, not its loose body parts.
void ObstacleCtrl::onTriggerEnter(engine::Collider& other) {
  auto* climber = other.gameObject().getComponent<PlayerController>();
  if (GameManager* gm = GameManager::live(); climber && gm) gm->removeparticular(climber);
}
