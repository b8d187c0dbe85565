// The game's hardest moment: level 4 from the crowd reaching the top, through the boss fight, to
// the outcome (the peak crowd, the most contacts, ragdolls flying). The real program runs
// in-process, headless, with the bot playing and a fixed 1/60 s a frame, as a headless run does;
// each frame's main-thread time is taken (fixed steps with the physics, the game's updates, the
// animator; no drawing) as the thread's CPU time, so that a busy machine taking the core away
// does not count. Median and 99th percentile over every frame of the moment in a few runs.
// The paced figures give each frame of the moment the rest of its 1/60 s idle, as a 60 fps display
// does: in that idle time the core's caches go cold, and a browser's frame pays for it.
// `--instructions` under callgrind counts the moment's instructions instead (one run).
#include "app/Session.hpp"
#include "benchmarks/Callgrind.hpp"
#include "benchmarks/CountingNew.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/RagdollRetirement.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

double clockMs(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

#ifdef __EMSCRIPTEN__
double threadMs() { return clockMs(CLOCK_MONOTONIC); }  // a browser or node has no per-thread clock
#else
double threadMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }
#endif

// Idles until a 60 fps display would ask for the frame after the one that began at startMs.
void idleRestOfFrame(double startMs) {
  constexpr double kFrameMs = 1000.0 / 60.0;
  const double left = kFrameMs - (clockMs(CLOCK_MONOTONIC) - startMs);
  if (left > 0) ::usleep(useconds_t(left * 1000.0));
}

constexpr int kLastLevelIndex = 3;  // level 4
constexpr int kRuns = 3;

// What the physics held after each frame of the moment, summed for the mean and its peak: the
// step's cost follows these.
struct LoadFigures {
  static constexpr int kKinds = 7;
  static constexpr const char* kNames[kKinds] = {"bodies", "simulated", "joints", "pairs", "manifolds", "contacts", "ragdolls"};
  std::array<double, kKinds> sum{}, peak{};

  void add(const engine::PhysicsWorld::Load& l, std::size_t ragdolls) {
    const std::array<double, kKinds> now = {double(l.bodies), double(l.simulated), double(l.joints), double(l.pairs),
                                            double(l.manifolds), double(l.contacts), double(ragdolls)};
    for (int i = 0; i < kKinds; ++i) sum[i] += now[i], peak[i] = std::max(peak[i], now[i]);
  }
  void add(const LoadFigures& o) {
    for (int i = 0; i < kKinds; ++i) sum[i] += o.sum[i], peak[i] = std::max(peak[i], o.peak[i]);
  }
};

struct FrameFigures {
  double ms;
  long long ourAllocations, bulletAllocations;
  engine::PhysicsWorld::Load load;
  std::size_t ragdolls;
};

struct Moment {
  std::vector<double> frameMs;  // from the frame the top is reached to the outcome
  std::vector<FrameFigures> frames;  // the same frames, with their figures
  long long ourAllocations = 0, bulletAllocations = 0;  // in those frames
  long long framesAllocating = 0;  // frames with any
  LoadFigures load;
  std::optional<std::string> error;
};

// Frames of the moment counted alone under callgrind, as ",F,G,", or empty for the whole moment.
std::string gCountedFrames;

bool counted(std::size_t frame) { return gCountedFrames.find("," + std::to_string(frame) + ",") != std::string::npos; }

// One play of level 4 by the bot, from a fresh data folder that starts there.
Moment playLevelFour(bool countInstructions, bool paced) {
  const fs::path data = fs::temp_directory_path() / ("swarmclimb-moment-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  platform::prefs::PreferenceStore(data / platform::prefs::PreferenceStore::fileName).setInt("LEVEL_INDEX", kLastLevelIndex);
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.levels = 1;
  options.dataDir = data.string();
  Moment moment;
  {
    app::Session session(options);
    bool more = session.start();
    while (more) {
      const bool finale = session.finaleUnderWay();
      if (finale && countInstructions && gCountedFrames.empty() && moment.frameMs.empty()) CALLGRIND_ZERO_STATS;
      const bool toggle = finale && countInstructions && counted(moment.frameMs.size());
      const long long ours = gNewCalls, bullet = gBulletAllocations;
      const double t0 = threadMs(), wall0 = clockMs(CLOCK_MONOTONIC);
      if (toggle) CALLGRIND_TOGGLE_COLLECT;
      more = session.frame();
      if (toggle) CALLGRIND_TOGGLE_COLLECT;
      if (!finale) continue;
      const double ms = threadMs() - t0;
      moment.frameMs.push_back(ms);
      if (paced) idleRestOfFrame(wall0);
      moment.ourAllocations += gNewCalls - ours;
      moment.bulletAllocations += gBulletAllocations - bullet;
      moment.framesAllocating += gNewCalls != ours || gBulletAllocations != bullet;
      if (const auto* physics = session.world()->system<engine::PhysicsWorld>()) {
        const FrameFigures f{ms, gNewCalls - ours, gBulletAllocations - bullet, physics->load(), RagdollRetirement::liveCount()};
        moment.load.add(f.load, f.ragdolls);
        moment.frames.push_back(f);
      }
    }
    if (countInstructions) CALLGRIND_DUMP_STATS_AT("level4-top-to-outcome");
    if (session.finish() != 0) moment.error = "the run failed";
    else if (moment.frameMs.empty()) moment.error = "the crowd never reached the top";
  }
  fs::remove_all(data);
  return moment;
}

double percentile(std::vector<double> v, double p) {
  const auto k = std::size_t(p / 100.0 * double(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
  return v[k];
}

// Every frame of the moment over kRuns plays, measured once for both figures of a kind.
Moment measure(bool paced) {
  Moment pooled;
  for (int run = 0; run < kRuns && !pooled.error; ++run) {
    Moment m = playLevelFour(false, paced);
    pooled.error = m.error;
    pooled.frameMs.insert(pooled.frameMs.end(), m.frameMs.begin(), m.frameMs.end());
    pooled.ourAllocations += m.ourAllocations;
    pooled.bulletAllocations += m.bulletAllocations;
    pooled.framesAllocating += m.framesAllocating;
    pooled.load.add(m.load);
  }
  return pooled;
}

// state.range(0): the percentile.
void reportMoment(benchmark::State& state, const Moment& m, const char* kind) {
  const int p = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(m.frameMs.data());
  if (m.error) {
    state.SkipWithError(m.error->c_str());
    return;
  }
  state.SetLabel(std::string("level 4, top reached to outcome, native headless frame") + kind + " (" +
                 (p == 50 ? "median" : "99th percentile") + ")|ms");
  state.counters["frames"] = double(m.frameMs.size());
  state.counters["allocations_per_frame"] = double(m.ourAllocations) / double(m.frameMs.size());
  state.counters["bullet_allocations_per_frame"] = double(m.bulletAllocations) / double(m.frameMs.size());
  state.counters["frames_allocating"] = double(m.framesAllocating);
  for (int i = 0; i < LoadFigures::kKinds; ++i) {
    state.counters[std::string(LoadFigures::kNames[i]) + "_mean"] = m.load.sum[i] / double(m.frameMs.size());
    state.counters[std::string(LoadFigures::kNames[i]) + "_peak"] = m.load.peak[i];
  }
  state.counters["fig_ours"] = percentile(m.frameMs, p);
}

// The targets are a quarter of a phone's (median 8 ms, 99th percentile 16.7 ms, measured 4x
// throttled), the share a desktop core should leave.
void BM_HardestMomentFrame(benchmark::State& state) {
  static const Moment m = measure(false);
  reportMoment(state, m, "");
  if (!m.error) state.counters["fig_target"] = (state.range(0) == 50 ? 8.0 : 16.7) / 4;
}
BENCHMARK(BM_HardestMomentFrame)->Arg(50)->Arg(99)->Iterations(1)->Unit(benchmark::kMillisecond);

// For information: what the cold caches of a paced frame cost, beside the figure above. Not in
// wasm, where sleeping spins and the core never idles.
#ifndef __EMSCRIPTEN__
void BM_HardestMomentFramePaced(benchmark::State& state) {
  static const Moment m = measure(true);
  reportMoment(state, m, ", paced at 60 fps");
}
BENCHMARK(BM_HardestMomentFramePaced)->Arg(50)->Arg(99)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  countBulletAllocations();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--instructions" || arg.starts_with("--instructions=")) {
      if (!RUNNING_ON_VALGRIND) std::fprintf(stderr, "--instructions counts only under valgrind --tool=callgrind\n");
      if (arg.size() > std::strlen("--instructions=")) gCountedFrames = "," + arg.substr(std::strlen("--instructions=")) + ",";
      const Moment m = playLevelFour(true, false);
      std::fprintf(stderr, "%zu frames from the top to the outcome\n", m.frameMs.size());
      return m.error ? 1 : 0;
    }
    if (arg == "--frames" || arg == "--frames=paced") {
      const Moment m = playLevelFour(false, arg == "--frames=paced");
      std::printf("frame ms our_allocations bullet_allocations");
      for (int k = 0; k < LoadFigures::kKinds; ++k) std::printf(" %s", LoadFigures::kNames[k]);
      std::printf("\n");
      for (std::size_t k = 0; k < m.frames.size(); ++k) {
        const FrameFigures& f = m.frames[k];
        std::printf("%zu %.4f %lld %lld %d %d %d %d %d %d %zu\n", k, f.ms, f.ourAllocations, f.bulletAllocations, f.load.bodies,
                    f.load.simulated, f.load.joints, f.load.pairs, f.load.manifolds, f.load.contacts, f.ragdolls);
      }
      return m.error ? 1 : 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
