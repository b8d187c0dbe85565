#pragma once
// The rigid body, collider and joint components by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.

namespace engine {

void registerPhysicsComponents();

}  // namespace engine
