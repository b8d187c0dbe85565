// The real window on the test level with 2,000 climbers climbing: whole frames (the world's
// frame, which draws, then the swap), median over many frames, split into the fixed steps
// (fixed updates and physics), the frame's updates (with the animator), the drawing (gathering
// the scene and the GL calls, with the frame's last clean-up) and the swap (where a software GL
// finishes rasterising).
// Without a display the figure is skipped with the reason; ./bench gives it a virtual one.
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameManager.hpp"
#include "benchmarks/TestLevel.hpp"
#include "benchmarks/Timing.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClimbers = 2000;

// Installed after input and just before the renderer: notes when the frame's updates begin
// (the fixed steps are done) and when its drawing begins.
struct FrameMarks final : engine::System {
  Clock::time_point updates, drawing;
  void beforeUpdate() override { updates = Clock::now(); }
  void render() override { drawing = Clock::now(); }
};

struct WindowLevel {
  engine::Window window;  // outlives the world, whose renderer holds GL objects
  engine::World world;
  FrameMarks* marks = nullptr;
  GameManager* manager = nullptr;

  WindowLevel() : window("swarmclimb", 540, 960) {
    // Measure the work, not the display's refresh.
    SDL_GL_SetSwapInterval(0);
    bench::installLevelSystems(world);
    engine::UiSystem::install(world);
    engine::Input::install(world, std::make_unique<bench::Pressing>());
    marks = &world.addSystem(std::make_unique<FrameMarks>());
    engine::RenderSystem::install(world, window, "assets");
    if (!bench::loadTestLevel(world)) return;
    world.frame(kFrame);
    manager = GameManager::live();
  }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using bench::median;

void BM_WindowFrame2000(benchmark::State& state) {
  std::optional<WindowLevel> level;
  try {
    level.emplace();
  } catch (const std::exception& e) {
    state.SkipWithError(("no display: " + std::string(e.what())).c_str());
    return;
  }
  // Without a display SDL falls back to drawing off screen: no window, so no figure.
  if (const std::string driver = SDL_GetCurrentVideoDriver(); driver == "offscreen" || driver == "dummy") {
    state.SkipWithError(("no display: SDL could only open its " + driver + " driver").c_str());
    return;
  }
  if (!level->manager) {
    state.SkipWithError("the test level did not load");
    return;
  }
  level->manager->addtoplayer(kClimbers - 1);
  for (int i = 0; i < 30; ++i) {  // the copies join and the crowd spreads
    level->world.frame(kFrame);
    level->window.swap();
  }
  std::vector<double> frames, fixedSteps, updates, drawing, swaps;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    level->world.frame(kFrame);
    const auto t1 = Clock::now();
    level->window.swap();
    const auto t2 = Clock::now();
    frames.push_back(ms(t2 - t0));
    fixedSteps.push_back(ms(level->marks->updates - t0));
    updates.push_back(ms(level->marks->drawing - level->marks->updates));
    drawing.push_back(ms(t1 - level->marks->drawing));
    swaps.push_back(ms(t2 - t1));
  }
  const auto* renderer = level->world.system<engine::RenderSystem>();
  state.counters["climbers"] = double(level->manager->playercrowd.size());
  state.counters["draw_calls"] = renderer ? renderer->drawCalls() : 0;
  state.counters["instances_drawn"] = renderer ? renderer->instancesDrawn() : 0;
  state.counters["fixed_steps_ms"] = median(fixedSteps);
  state.counters["updates_ms"] = median(updates);
  state.counters["draw_ms"] = median(drawing);
  state.counters["swap_ms"] = median(swaps);
  // No target: a CPU rasteriser under Xvfb sets this floor, not the engine; what players feel is
  // the phone's frame (the web figures).
  state.SetLabel("2,000-climber frame in the window, Xvfb when no display (median)|ms");
  state.counters["fig_ours"] = median(frames);
}
BENCHMARK(BM_WindowFrame2000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
