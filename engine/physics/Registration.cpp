/*
 * Enters the rigid body, the three collider kinds and the joint in the global component registry;
 * a new physics component needs its own line here to be registered.
 */
#include "engine/physics/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void registerPhysicsComponents() {
  auto& registry = ComponentRegistry::global();
  registry.add<Rigidbody>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<Joint>();
}

}  // namespace engine
