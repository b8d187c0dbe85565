// Engine core figures: copying prefabs and running a frame over many behaviours.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "benchmarks/Timing.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::msSince;

// A typical game component: a few tuning values and references into its own tree.
struct Part : engine::Behaviour {
  SWARM_COMPONENT(Part)
  void fields(engine::FieldVisitor& v) override {
    // The visitor reaches only the members named here, so a field added to the struct needs its
    // own line to be seen.
    v.field("speed", speed);
    v.field("count", count);
    v.field("label", label);
    v.field("target", target);
    v.field("body", body);
  }
  float speed = 2;
  int count = 1;
  std::string label = "part";
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> body;
};

// Its update has no work of its own, so the time of a frame over many of these is the engine's
// cost of running them.
struct Empty : engine::Behaviour {
  SWARM_COMPONENT(Empty)
  void update() override {}
};

// A 10-object template (a root and nine parts), five components on each object.
engine::GameObject& makePrefab(engine::World& world) {
  engine::GameObject& root = world.createAsset("Climber");
  std::vector<engine::GameObject*> objects{&root};
  // Each part hangs directly from the root, so the tree is two levels deep.
  for (int i = 0; i < 9; ++i) objects.push_back(&world.createAsset("Part" + std::to_string(i), &root.transform()));
  for (auto* go : objects)
    for (int c = 0; c < 5; ++c) {
      // The cast holds because the component handed over on this line is a Part.
      auto& p = static_cast<Part&>(go->addComponent(std::make_unique<Part>()));
      p.target = root;
      // The first five objects serve as bodies for every object's components: c = 0 gives the
      // root, c = 4 gives Part3.
      p.body = objects[static_cast<std::size_t>(c)]->transform();
    }
  return root;
}

void BM_Instantiate1000Prefabs(benchmark::State& state) {
  engine::World world;
  engine::GameObject& prefab = makePrefab(world);
  std::vector<engine::GameObject*> copies;
  // Room for a whole batch up front, and clear() keeps it, so the timed loop never regrows the
  // vector.
  copies.reserve(1000);
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) copies.push_back(&engine::instantiate(prefab, {0, 0, 0}, {1, 0, 0, 0}));
    times.push_back(msSince(t0));
    // Cleanup falls outside both clocks, and destroying each batch keeps the world from growing
    // between iterations.
    state.PauseTiming();
    for (auto* c : copies) world.destroy(*c);
    world.frame(1.0f / 60);
    copies.clear();
    state.ResumeTiming();
  }
  state.SetLabel("instantiate a 10-object, 50-component prefab 1,000 times (median)|ms");
  state.counters["fig_ours"] = median(times);
  // 5 ms a batch allows 5 microseconds a copy.
  state.counters["fig_target"] = 5;
}
BENCHMARK(BM_Instantiate1000Prefabs)->Unit(benchmark::kMillisecond);

void BM_Frame10000EmptyBehaviours(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.createObject("E").addComponent<Empty>();
  // An untimed first frame keeps any one-off start-up work out of the samples.
  world.frame(1.0f / 60);
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world.frame(1.0f / 60);
    times.push_back(msSince(t0));
  }
  state.SetLabel("frame over 10,000 empty behaviours (median)|ms");
  state.counters["fig_ours"] = median(times);
  // 0.5 ms over 10,000 behaviours leaves 50 ns for each.
  state.counters["fig_target"] = 0.5;
}
BENCHMARK(BM_Frame10000EmptyBehaviours)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
