/*
 * Adds the engine's component types to the one global registry, the UI types through
 * registerUiComponents. A new engine component must be added here or there before scene files can
 * name it.
 */
#include "engine/components/EngineComponents.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiComponents.hpp"

namespace engine {

void registerEngineComponents() {
  auto& r = ComponentRegistry::global();
  r.add<Rigidbody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<Joint>();
  r.add<Animator>();
  r.add<Camera>();
  registerUiComponents(r);
}

}  // namespace engine
