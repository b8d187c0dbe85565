// The real program, headless: a whole level played by the bot (game time per wall time), for the
// first level and for the last and busiest one, and the start of the program to the first frame
// of level 1.
#include "platform/prefs/PreferenceStore.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Run {
  double wallSeconds = 0;
  bool ok = false;
};

// A fresh data folder each run, with nothing saved but the level index to start at.
Run runProgram(const std::string& args, const fs::path& dir, int levelIndex = 0) {
  fs::remove_all(dir / "data");
  if (levelIndex > 0) {
    fs::create_directories(dir / "data");
    platform::prefs::PreferenceStore(dir / "data" / platform::prefs::PreferenceStore::fileName).setInt("LEVEL_INDEX", levelIndex);
  }
  const std::string command = std::string(SWARMCLIMB_BINARY) + " --headless --data " + (dir / "data").string() + " " +
                              args + " >" + (dir / "out.txt").string() + " 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), status == 0};
}

fs::path scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("swarmclimb-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

struct TraceFacts {
  double gameSeconds = 0;   // time of the last line
  long levelOneFrame = -1;  // the frame level 1 finished loading in
  bool outcome = false;
};

TraceFacts read(const fs::path& trace) {
  TraceFacts facts;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    facts.gameSeconds = j.value("time", facts.gameSeconds);
    const std::string type = j.value("type", "");
    if (type == "scene" && j.value("build_index", -1) == 1 && facts.levelOneFrame < 0) facts.levelOneFrame = j.value("frame", -1L);
    if (type == "outcome") facts.outcome = true;
  }
  return facts;
}

// state.range(0): the stored level index the run starts at (0 is level 1).
void BM_BotLevelHeadless(benchmark::State& state) {
  const int levelIndex = int(state.range(0));
  const fs::path trace = scratch() / "level.jsonl";
  double wall = 0, game = 0;
  for (auto _ : state) {
    const Run run = runProgram("--autoplay --levels 1 --trace " + trace.string(), scratch(), levelIndex);
    const TraceFacts facts = read(trace);
    if (!run.ok || !facts.outcome) {
      state.SkipWithError("the bot's level run failed or ended without an outcome");
      return;
    }
    wall += run.wallSeconds, game += facts.gameSeconds;
  }
  state.SetLabel("level " + std::to_string(levelIndex + 1) + " played by the bot, headless: game time / wall time|x");
  state.counters["fig_ours"] = game / wall;
  // Level 4 is for information: its crowd's single-core Bullet step is the floor there.
  if (levelIndex == 0) {
    state.counters["fig_target"] = 100;
    state.counters["fig_min"] = 1;
  }
}
BENCHMARK(BM_BotLevelHeadless)->Arg(0)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StartToLevelOne(benchmark::State& state) {
  const fs::path trace = scratch() / "start.jsonl";
  runProgram("--frames 120 --trace " + trace.string(), scratch());
  const long frame = read(trace).levelOneFrame;
  if (frame < 0) {
    state.SkipWithError("level 1 did not load within 120 frames");
    return;
  }
  double best = 1e9;
  for (auto _ : state) {
    // Stops right after level 1's first frame: the whole run is start-up.
    const Run run = runProgram("--frames " + std::to_string(frame + 1), scratch());
    if (!run.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    best = std::min(best, run.wallSeconds * 1e3);
  }
  state.SetLabel("program start to the first frame of level 1, headless (best)|ms");
  state.counters["fig_ours"] = best;
  state.counters["fig_target"] = 300;
}
BENCHMARK(BM_StartToLevelOne)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
