#include "app/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldText.hpp"
#include "services/ServiceComponents.hpp"

namespace app {

void registerComponents() {
  auto& r = engine::ComponentRegistry::global();
  r.add<engine::Rigidbody>();
  r.add<engine::BoxCollider>();
  r.add<engine::SphereCollider>();
  r.add<engine::CapsuleCollider>();
  r.add<engine::Joint>();
  r.add<engine::Animator>();
  r.add<engine::Camera>();
  r.add<engine::Canvas>();
  r.add<engine::RectTransform>();
  r.add<engine::Text>();
  r.add<engine::Image>();
  r.add<engine::Button>();
  r.add<engine::WorldText>();
  r.add<engine::Renderer>();
  registerServiceComponents();
}

}  // namespace app
