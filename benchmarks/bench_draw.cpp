// Gathering what a frame draws (no GL) on the test level with 2,000 climbers climbing: the
// scene's share of the drawing, timed after each frame's step so that, as in the game, the
// physics has just had the caches. Median over many frames.
#include "engine/render/DrawList.hpp"
#include "engine/render/SceneDraw.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameManager.hpp"
#include "benchmarks/TestLevel.hpp"
#include "benchmarks/Timing.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClimbers = 2000;

void BM_GatherFrame2000(benchmark::State& state) {
  engine::World world;
  bench::installLevelSystems(world);
  engine::UiSystem::install(world);
  engine::Input::install(world, std::make_unique<bench::Pressing>());
  engine::SceneDraw scene(world, "assets");
  if (!bench::loadTestLevel(world)) {
    state.SkipWithError("the test level did not load");
    return;
  }
  world.frame(kFrame);
  GameManager* manager = GameManager::live();
  if (!manager) {
    state.SkipWithError("the test level has no game manager");
    return;
  }
  manager->addtoplayer(kClimbers - 1);
  for (int i = 0; i < 30; ++i) world.frame(kFrame);  // the copies join and the crowd spreads
  engine::DrawList list;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    world.frame(kFrame);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    scene.gather(list, 540, 960);
    times.push_back(bench::msSince(t0));
  }
  std::size_t instances = 0;
  for (auto& l : list.opaque) instances += l.size();
  state.counters["instances"] = double(instances);
  state.SetLabel("gathering a 2,000-climber frame's meshes, labels and UI (median)|ms");
  state.counters["fig_ours"] = bench::median(times);
}
BENCHMARK(BM_GatherFrame2000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
