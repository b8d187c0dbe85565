// The crowd on the test level with the real climber prefab: spawning 1,000 copies of the leader
// (time and our own memory per climber, Bullet's allocations not counted), and one 0.02 s frame
// of a 1,000-climber crowd climbing with the roster's pull, against plain Bullet stepping the same
// bodies (a capsule per climber, seven kinematic body parts that meet nothing in the crowd).
#include "engine/core/Pool.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/GameManager.hpp"
#include "benchmarks/CountingNew.hpp"
#include "benchmarks/RawBulletWorld.hpp"
#include "benchmarks/TestLevel.hpp"
#include "benchmarks/Timing.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// The engine's pool keeps freed blocks for reuse, so the heap alone would count a climber only
// when the pool had to grow: its blocks count as they are handed out instead.
long long ourBytes() {
  const engine::pool::Usage pool = engine::pool::usage();
  return gLiveBytes - static_cast<long long>(pool.reserved) + static_cast<long long>(pool.used);
}

constexpr float kStep = 0.02f;

struct Level {
  engine::World world;
  GameManager* manager = nullptr;
  explicit Level(bool press) {
    bench::installLevelSystems(world);
    if (press) engine::Input::install(world, std::make_unique<bench::Pressing>());
    if (!bench::loadTestLevel(world)) std::abort();
    world.frame(kStep);
    manager = GameManager::live();
    if (press) manager->playercrowd.front()->camc->shouldmove = true;
  }
};

using bench::median;
using bench::msSince;

void BM_AddToPlayer1000(benchmark::State& state) {
  Level level(false);
  double bytesPerClimber = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const long long before = ourBytes();
    const auto t0 = std::chrono::steady_clock::now();
    level.manager->addtoplayer(1000);
    times.push_back(msSince(t0));
    state.PauseTiming();
    level.world.frame(kStep);  // the copies start and their bodies enter the physics world
    bytesPerClimber = double(ourBytes() - before) / 1000;
    level.manager->removefromplayer(1000, false);
    for (auto* root : level.world.roots())
      if (root->name.starts_with("Climber(Clone)")) level.world.destroy(*root);
    level.world.frame(kStep);
    state.ResumeTiming();
  }
  state.counters["bytes_per_climber"] = bytesPerClimber;
  state.SetLabel("addtoplayer(1000), real climber prefab (median)|ms");
  state.counters["fig_ours"] = median(times);
  state.counters["fig_target"] = 5;
}
BENCHMARK(BM_AddToPlayer1000)->Unit(benchmark::kMillisecond);

// Our own heap per climber once 1,000 copies have joined the physics world (Bullet's not counted).
void BM_ClimberMemory(benchmark::State& state) {
  Level level(false);
  double bytesPerClimber = 0;
  for (auto _ : state) {
    const long long before = ourBytes();
    level.manager->addtoplayer(1000);
    level.world.frame(kStep);
    bytesPerClimber = double(ourBytes() - before) / 1000;
  }
  state.SetLabel("our memory per climber, beyond Bullet's|bytes");
  state.counters["fig_ours"] = bytesPerClimber;
  state.counters["fig_target"] = 8192;
}
BENCHMARK(BM_ClimberMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CrowdFrame1000(benchmark::State& state) {
  Level level(true);
  level.manager->addtoplayer(999);
  for (int i = 0; i < 25; ++i) level.world.frame(kStep);  // let the crowd settle
  std::vector<double> times;
  times.reserve(1000);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = gNewCalls;
    const auto t0 = std::chrono::steady_clock::now();
    level.world.frame(kStep);
    times.push_back(msSince(t0));
    allocations += gNewCalls - before;
  }
  state.counters["climbers"] = double(level.manager->playercrowd.size());
  state.counters["allocations_per_frame"] = double(allocations) / double(times.size());
  state.SetLabel("1,000-climber level frame, headless, one core (median)|ms");
  state.counters["fig_ours"] = median(times);
  state.counters["fig_target"] = 8;
}
BENCHMARK(BM_CrowdFrame1000)->Unit(benchmark::kMillisecond);

// Plain Bullet: the same 1,000 capsules and 7,000 kinematic parts, moved and pulled by hand.
struct RawCrowd : RawBulletWorld {
  btCapsuleShape capsule{0.25f, 0.8f};
  btBoxShape part{btVector3(0.08f, 0.15f, 0.08f)};
  std::vector<std::unique_ptr<btRigidBody>> members, parts;
  std::vector<btVector3> partOffsets;

  RawCrowd() {
    world.setGravity(btVector3(0, 0, 0));
    btVector3 inertia;
    capsule.calculateLocalInertia(1.0f, inertia);
    const short crowd = 1 << 8, crowdParts = 1 << 9;
    for (int i = 0; i < 1000; ++i) {
      const btVector3 at(0.01f * float(i % 30) - 0.15f, 1 + 0.01f * float(i / 30), -0.5f);
      btRigidBody::btRigidBodyConstructionInfo info(i == 0 ? 1000.0f : 1.0f, nullptr, &capsule, inertia);
      info.m_startWorldTransform.setIdentity();
      info.m_startWorldTransform.setOrigin(at);
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setLinearFactor(btVector3(1, 1, 0));
      body->setAngularFactor(btVector3(0, 0, 0));
      world.addRigidBody(body.get(), crowd, short(~crowdParts & ~0));
      members.push_back(std::move(body));
      for (int k = 0; k < 7; ++k) {
        btRigidBody::btRigidBodyConstructionInfo pinfo(0.0f, nullptr, &part);
        pinfo.m_startWorldTransform.setIdentity();
        const btVector3 offset(0.1f * float(k % 3) - 0.1f, 0.15f * float(k) - 0.4f, 0);
        pinfo.m_startWorldTransform.setOrigin(at + offset);
        auto p = std::make_unique<btRigidBody>(pinfo);
        p->setCollisionFlags(p->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(p.get(), crowdParts, short(~(crowd | crowdParts)));
        parts.push_back(std::move(p));
        partOffsets.push_back(offset);
      }
    }
  }
  void step() {
    const btVector3 leader = members[0]->getWorldTransform().getOrigin();
    for (std::size_t i = 0; i < members.size(); ++i) {
      btRigidBody& b = *members[i];
      btTransform t = b.getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0, 0.04f, 0));
      b.setWorldTransform(t);
      const btVector3 d = leader - t.getOrigin();
      if (i > 0 && d.length2() > 0) b.applyCentralForce(d.normalized() * 8);
      for (int k = 0; k < 7; ++k) {
        btTransform pt = t;
        pt.setOrigin(t.getOrigin() + partOffsets[i * 7 + std::size_t(k)]);
        parts[i * 7 + std::size_t(k)]->setWorldTransform(pt);
      }
    }
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_RawBulletCrowdStep1000(benchmark::State& state) {
  RawCrowd raw;
  for (int i = 0; i < 25; ++i) raw.step();
  for (auto _ : state) raw.step();
}
BENCHMARK(BM_RawBulletCrowdStep1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
