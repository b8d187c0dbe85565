// Level-flow figures: what a saved value costs to write and to read back, and what the button
// press between two levels costs (events, the index write, building the next level scene).
#include "app/Registration.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/UiSystem.hpp"
#include "flow/HardData.hpp"
#include "flow/SceneLoadController.hpp"
#include "platform/log/Log.hpp"
#include "platform/outbox/Outbox.hpp"
#include "platform/social/OfflineSocialSdk.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::filesystem::path freshFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("swarmclimb-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // No console noise; the services installed with the folder bring empty key lists.
  platform::log::setConsole(false);
  return dir;
}

// A data folder of its own for one benchmark run, with the services installed.
struct Data {
  std::filesystem::path dir = freshFolder();
  platform::prefs::PreferenceStore prefs{dir / "prefs.sqlite"};
  platform::outbox::Outbox outbox{dir / "outbox.sqlite"};
  platform::social::OfflineSocialSdk social{outbox, [](std::function<void()>) {}, std::nullopt};
  services::ScopedPlatformServices installed{{&prefs, &social}};
  ~Data() { std::filesystem::remove_all(dir); }
};

void BM_HardDataWrite(benchmark::State& state) {
  Data data;
  VELD::HardData<int> level("LEVEL_INDEX", 0);
  int i = 0;
  for (auto _ : state) level.setValue(++i);
}
BENCHMARK(BM_HardDataWrite)->Unit(benchmark::kMicrosecond);

void BM_HardDataRead(benchmark::State& state) {
  Data data;
  data.prefs.setInt("LEVEL_INDEX", 7);
  for (auto _ : state) {
    VELD::HardData<int> level("LEVEL_INDEX", 0);
    benchmark::DoNotOptimize(level.value());
  }
}
BENCHMARK(BM_HardDataRead)->Unit(benchmark::kMicrosecond);

// From the pass button to the next level's screens being live.
void BM_NextLevel(benchmark::State& state) {
  app::registerComponents();
  Data data;
  engine::World world;
  engine::UiSystem::install(world);
  auto& physics = engine::PhysicsWorld::install(world);
  engine::CollisionLayers layers;
  if (!layers.load("assets/physics.json")) {
    state.SkipWithError("assets/physics.json did not load");
    return;
  }
  physics.setLayers(layers);
  engine::installScenes(world, "assets", physics.layers().byName());
  world.sceneManager().loadNow(0);
  // The boot scene waits half a second; a level scene that fails to load never arrives.
  for (int i = 0; i < 600 && world.sceneManager().activeScene().buildIndex < 1; ++i) world.frame(1.0f / 60);
  if (world.sceneManager().activeScene().buildIndex < 1) {
    state.SkipWithError("level 1 did not load");
    return;
  }
  for (auto _ : state) {
    SceneLoadController::instance->LevelFinished();
    world.frame(1.0f / 60);
  }
}
// A few iterations: each loads a whole level scene, and the levels grow.
BENCHMARK(BM_NextLevel)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
