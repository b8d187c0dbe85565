#pragma once
// The test level for the crowd benchmarks: its systems, steering that always presses, and the
// scene itself.
#include "app/Registration.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CollisionLayers.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <memory>

namespace bench {

// Steering that always presses.
struct Pressing final : engine::InputSource {
  engine::InputFrame next(int) override {
    engine::InputFrame f;
    f.held = true;
    f.position = {270, 480};
    return f;
  }
};

// Physics with the game's layers and the animator, as a level has them.
inline void installLevelSystems(engine::World& world) {
  app::registerComponents();
  auto& physics = engine::PhysicsWorld::install(world);
  engine::CollisionLayers layers;
  if (layers.load("assets/physics.json")) physics.setLayers(layers);
  engine::AnimatorSystem::install(world, "assets");
}

// Loads and wakes the test level; false if it could not be loaded.
inline bool loadTestLevel(engine::World& world) {
  engine::SceneLoader loader(world, "assets", world.system<engine::PhysicsWorld>()->layers().byName());
  auto built = loader.loadScene("scenes/level_test.json");
  if (!built) return false;
  world.activate(built->roots);
  return true;
}

}  // namespace bench
