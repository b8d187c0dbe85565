/*
 * Finds the world's one outcome system, or adds it on first install, so repeated calls share its
 * listeners.
 */
#include "game/LevelOutcomes.hpp"

#include "engine/core/World.hpp"

LevelOutcomes& LevelOutcomes::install(engine::World& world) {
  if (auto* existing = of(world)) return *existing;
  return world.addSystem(std::make_unique<LevelOutcomes>());
}

LevelOutcomes* LevelOutcomes::of(engine::World& world) { return world.system<LevelOutcomes>(); }
