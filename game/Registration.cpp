#include "game/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldText.hpp"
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

void registerEngineComponents() {
  addAll<engine::Rigidbody, engine::BoxCollider, engine::SphereCollider, engine::CapsuleCollider, engine::Joint,
         engine::Animator, engine::Canvas, engine::RectTransform, engine::Text, engine::WorldText, engine::Image,
         engine::Button, engine::Renderer>();
}

void registerGameComponents() {
  registerEngineComponents();
  addAll<InputController, CharacterCtrl, PlayerController, GameManager>();
  engine::StateMachineBehaviour::registerType<attackbehavior>();
}
