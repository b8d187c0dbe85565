// Cost of the durable writes the game makes between frames (a preference, an outbox record)
// and of a preference read.
#include "platform/outbox/Outbox.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// The directory name carries the process id, so two runs at once don't share a database file. Only
// the directory is made here; the file itself is left to the caller.
std::filesystem::path scratch(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("swarmclimb-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

void PrefsSetInt(benchmark::State& state) {
  platform::prefs::PreferenceStore store(scratch("prefs.sqlite"));
  int i = 0;
  // Counting up makes each write store a different value from the one before.
  for (auto _ : state) benchmark::DoNotOptimize(store.setInt("LEVEL_INDEX", ++i));
}
BENCHMARK(PrefsSetInt)->Unit(benchmark::kMicrosecond);

void PrefsGetString(benchmark::State& state) {
  platform::prefs::PreferenceStore store(scratch("prefs.sqlite"));
  store.setString("FACEBOOK_USER_NAME", "Ada Lovelace");
  for (auto _ : state) benchmark::DoNotOptimize(store.getString("FACEBOOK_USER_NAME"));
}
BENCHMARK(PrefsGetString)->Unit(benchmark::kMicrosecond);

void OutboxRecord(benchmark::State& state) {
  platform::outbox::Outbox outbox(scratch("outbox.sqlite"));
  for (auto _ : state)
    benchmark::DoNotOptimize(outbox.record("app_event", {{"name", "Level Start"}, {"value", 1.0}, {"params", {{"Level", 1}}}}));
}
BENCHMARK(OutboxRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // scratch() makes the directory if no benchmark did, and one remove_all then clears the files of
  // the whole run. The stores are locals of their benchmarks, so they are gone by now.
  std::filesystem::remove_all(scratch("x").parent_path());
  return 0;
}
