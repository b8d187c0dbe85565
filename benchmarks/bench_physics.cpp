// A dense crowd of capsules pulled towards a rising leader, stepped through the engine and as
// the same scene in plain Bullet. Prints both per-step times and their ratio.
#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr float kRise = 0.04f;  // the leader's climb per step
constexpr float kPull = 2.0f;   // force per unit of distance to the leader

glm::vec3 startOf(int i) {
  const int side = 40;
  return {(i % side) * 0.5f - side * 0.25f, (i / side % side) * 0.5f, (i / (side * side)) * 0.5f};
}

// The engine: one behaviour pulls every member each fixedUpdate, as the crowd roster does.
class Crowd : public engine::Behaviour {
  SWARM_COMPONENT(Crowd)
  std::vector<engine::Rigidbody*> members;
  glm::vec3 leader{0.0f, 0.0f, 0.0f};
  void fixedUpdate() override {
    leader.y += kRise;
    for (auto* rb : members) rb->addForce((leader - rb->transform().position()) * kPull);
  }
};

struct EngineScene {
  engine::World world;
  EngineScene(int n) {
    engine::PhysicsWorld::install(world);
    auto& crowd = world.createObject("crowd").addComponent<Crowd>();
    for (int i = 0; i < n; ++i) {
      auto& go = world.createObject("member");
      go.transform().setPosition(startOf(i));
      auto& capsule = go.addComponent<engine::CapsuleCollider>();
      capsule.radius = 0.25f;
      capsule.height = 0.5f;
      auto& rb = go.addComponent<engine::Rigidbody>();
      rb.useGravity = false;
      crowd.members.push_back(&rb);
    }
  }
  void step() { world.frame(kStep); }
};

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btCapsuleShape shape{0.25f, 0.0f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btVector3 leader{0, 0, 0};
  RawScene(int n) {
    world.setGravity(btVector3(0, 0, 0));
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < n; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
      const glm::vec3 p = startOf(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_angularDamping = 0.05f;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bodies.back()->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(bodies.back().get());
    }
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void step() {
    leader.setY(leader.y() + kRise);
    for (auto& b : bodies) b->applyCentralForce((leader - b->getWorldTransform().getOrigin()) * kPull);
    world.stepSimulation(kStep, 0, kStep);
  }
};

std::map<int, double> engineTimes, rawTimes;  // ms per step, by crowd size

template <class Scene>
void run(benchmark::State& state) {
  const int n = int(state.range(0));
  Scene scene(n);
  for (int i = 0; i < 50; ++i) scene.step();  // let the crowd pack together first
  for (auto _ : state) scene.step();
}

void BM_EngineCrowd(benchmark::State& state) { run<EngineScene>(state); }
void BM_RawBulletCrowd(benchmark::State& state) { run<RawScene>(state); }

// Both scenes run the same number of steps from the same start, so they time the same crowd
// (a packing crowd gets slower to step as it goes); the median of three runs is kept.
void crowdSizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_EngineCrowd)->Apply(crowdSizes)->Arg(1000)->Iterations(150);
BENCHMARK(BM_RawBulletCrowd)->Apply(crowdSizes)->Arg(1000)->Iterations(150);
BENCHMARK(BM_EngineCrowd)->Apply(crowdSizes)->Arg(5000)->Iterations(20);
BENCHMARK(BM_RawBulletCrowd)->Apply(crowdSizes)->Arg(5000)->Iterations(20);

// Keeps the per-step times of both runs and prints the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median" || r.iterations == 0) continue;
      const double ms = r.real_accumulated_time / double(r.iterations) * 1e3;
      const std::string name = r.benchmark_name();
      const int n = std::stoi(name.substr(name.find('/') + 1));
      (name.find("Engine") != std::string::npos ? engineTimes : rawTimes)[n] = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [n, engine] : engineTimes) {
      const double raw = rawTimes.count(n) ? rawTimes[n] : 0.0;
      if (raw <= 0.0) continue;
      std::printf("crowd of %d: engine %.3f ms/step, raw Bullet %.3f ms/step, ratio %.3f (target <= 1.15)\n", n, engine, raw,
                  engine / raw);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
