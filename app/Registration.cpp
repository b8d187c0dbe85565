#include "app/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiComponents.hpp"
#include "flow/FlowComponents.hpp"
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
  engine::registerUiComponents(r);
  registerServiceComponents();
  registerFlowComponents();
}

}  // namespace app
