#include "game/Registration.hpp"

#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/components/EngineComponents.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "game/CharacterCtrl.hpp"
#include "game/GameManager.hpp"
#include "game/InputController.hpp"
#include "game/PlayerController.hpp"
#include "game/attackbehavior.hpp"

template <class... T>
static void addAll() {
  auto& registry = engine::ComponentRegistry::global();
  (registry.add<T>(), ...);
}

void registerGameComponents() {
  engine::registerEngineComponents();
  addAll<InputController, CharacterCtrl, PlayerController, GameManager>();
  engine::StateMachineBehaviour::registerType<attackbehavior>();
}
