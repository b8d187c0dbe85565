#pragma once
// The scene's main camera: the object named "Main Camera". Null when the scene has none.
#include "engine/core/Transform.hpp"

namespace engine {
class World;
}

inline constexpr const char* kMainCameraName = "Main Camera";

engine::Transform* mainCamera(engine::World& world);
