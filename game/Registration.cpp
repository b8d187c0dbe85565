/*
 * Puts the crowd's component types into the global component registry, and the attack behaviour,
 * which is no component, into the state machine behaviours' own registration through a separate
 * call.
 */
#include "game/Registration.hpp"

#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "game/CharacterCtrl.hpp"
#include "game/GameManager.hpp"
#include "game/InputController.hpp"
#include "game/PlayerController.hpp"
#include "game/attackbehavior.hpp"

void registerGameComponents() {
  auto& registry = engine::ComponentRegistry::global();
  registry.add<InputController>();
  registry.add<CharacterCtrl>();
  registry.add<PlayerController>();
  registry.add<GameManager>();
  engine::StateMachineBehaviour::registerType<attackbehavior>();
}
