// Cost of the animator update for a crowd: every climber plays a looping ten-part clip.
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/World.hpp"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;
using nlohmann::json;

namespace {

constexpr int kParts = 10;

std::shared_ptr<const AnimatorController> climbController() {
  json tracks = json::array();
  for (int i = 0; i < kParts; ++i)
    tracks.push_back({{"path", "Body/Part" + std::to_string(i)},
                      {"position", json::array({{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 0.5}, {"value", {0, 0.2, 0}}},
                                                {{"time", 1}, {"value", {0, 0, 0}}}})},
                      {"rotation", json::array({{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {30, 0, 0}}}})}});
  // Nothing in this benchmark sets the "idle" trigger, so the transition to the clipless "hang" is
  // there to be checked but not taken.
  json data = {{"parameters", json::array({{{"name", "idle"}, {"type", "trigger"}}})},
               {"states", json::array({{{"name", "climb"}, {"loop", true}, {"clip", {{"length", 1}, {"tracks", tracks}}}},
                                       {{"name", "hang"}}})},
               {"transitions", json::array({{{"from", "climb"}, {"to", "hang"}, {"conditions", json::array({{{"trigger", "idle"}}})}}})}};
  return AnimatorController::parse(data, "bench", ".");
}

void BM_AnimatorFrame(benchmark::State& state) {
  World world;
  AnimatorSystem::install(world);
  auto controller = climbController();
  for (int c = 0; c < state.range(0); ++c) {
    GameObject& climber = world.createObject("Climber");
    GameObject& body = world.createObject("Body", &climber.transform());
    // Names and nesting must match the clip's track paths, such as "Body/Part3" below the climber
    // that holds the Animator.
    for (int i = 0; i < kParts; ++i) world.createObject("Part" + std::to_string(i), &body.transform());
    climber.addComponent<Animator>().setController(controller);
  }
  // Only whole world frames are timed, the setup above is not; 60 of them play the one-second clip
  // once.
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["climbers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
