/*
 * Looks the camera object up by name on every call.
 */
#include "game/MainCamera.hpp"

#include "engine/core/World.hpp"

engine::Transform* mainCamera(engine::World& world) {
  engine::GameObject* go = world.find(kMainCameraName);
  return go ? &go->transform() : nullptr;
}
