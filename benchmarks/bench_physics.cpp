// Physics step figures. A dense crowd of capsules pulled towards a rising leader is stepped
// through the engine and, in lock-step, as the same bodies in plain Bullet: both scenes start
// alike, take the same steps in alternating order, and must end in the same state, so the ratio
// compares our overhead and nothing else. Two more figures, for scale: the game's real crowd
// shape (every climber also carries seven kinematic trigger body parts on a layer of their own)
// and creating a crowd. `--instructions` counts instructions instead (see countInstructions).
#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "benchmarks/Callgrind.hpp"
#include "benchmarks/RawBulletWorld.hpp"
#include "benchmarks/Timing.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr float kRise = 0.04f;  // the leader's climb per step
constexpr float kPull = 2.0f;   // force per unit of distance to the leader
constexpr float kAngularDrag = 0.05f;
constexpr int kWarmUp = 50;     // steps that let the crowd pack together before timing
constexpr double kTarget = 1.15;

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

// Stands for the climber's own game logic: a behaviour on the body that wants no contacts.
class Member : public engine::Behaviour {
  SWARM_COMPONENT(Member)
};

constexpr int kCrowdLayer = 8, kPartLayer = 9;
// Head, torso, hips, two arms, two legs: animated, so kinematic, and triggers for gates.
constexpr glm::vec3 kPartSpots[7] = {{0, 0.2f, 0},      {0, 0.05f, 0},     {0, -0.08f, 0},   {-0.12f, 0.05f, 0},
                                     {0.12f, 0.05f, 0}, {-0.06f, -0.18f, 0}, {0.06f, -0.18f, 0}};
constexpr float kPartRadius = 0.06f;

struct EngineScene {
  engine::World world;
  Crowd* crowd = nullptr;

  // withParts: each member also gets a Member behaviour and seven kinematic trigger parts.
  EngineScene(int n, bool withParts = false) {
    auto& physics = engine::PhysicsWorld::install(world);
    if (withParts) {
      engine::CollisionLayers layers;
      layers.setName(kCrowdLayer, "Crowd");
      layers.setName(kPartLayer, "CrowdPart");
      layers.setCollides(kPartLayer, kPartLayer, false);
      layers.setCollides(kPartLayer, kCrowdLayer, false);
      physics.setLayers(layers);
    }
    crowd = &world.createObject("crowd").addComponent<Crowd>();
    for (int i = 0; i < n; ++i) {
      // Built inactive so each body enters Bullet once, whole, as in the plain scene.
      auto& go = world.createObject("member");
      go.setActive(false);
      go.transform().setPosition(startOf(i));
      auto& rb = go.addComponent<engine::Rigidbody>();
      rb.setUseGravity(false);
      rb.setAngularDrag(kAngularDrag);
      auto& capsule = go.addComponent<engine::CapsuleCollider>();
      capsule.setRadius(0.25f);
      capsule.setHeight(0.5f);
      crowd->members.push_back(&rb);
      if (withParts) {
        go.setLayer(kCrowdLayer);
        go.addComponent<Member>();
        addParts(go);
      }
      go.setActive(true);
    }
  }

  void addParts(engine::GameObject& climber) {
    for (const glm::vec3& spot : kPartSpots) {
      auto& part = world.createObject("part", &climber.transform());
      part.setLayer(kPartLayer);
      part.transform().setLocalPosition(spot);
      part.addComponent<engine::Rigidbody>().setKinematic(true);
      auto& sphere = part.addComponent<engine::SphereCollider>();
      sphere.setRadius(kPartRadius);
      sphere.setTrigger(true);
    }
  }

  void step() { world.frame(kStep); }  // one frame of one fixed step
  glm::vec3 position(int i) const { return crowd->members[std::size_t(i)]->transform().position(); }
};

struct RawScene : RawBulletWorld {
  btCapsuleShape shape{0.25f, 0.0f};
  btSphereShape partShape{kPartRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> parts;  // kPartSpots.size() per body, in order
  btVector3 leader{0, 0, 0};

  // withParts: the engine scene's layers, and trigger volumes placed on each body before a step.
  explicit RawScene(int n, bool withParts = false) {
    const int crowd = 1 << kCrowdLayer, part = 1 << kPartLayer;
    world.setGravity(btVector3(0, 0, 0));
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    // The engine turns drag d into Bullet damping 1 - (1 + d * dt)^(-1 / dt); the same body here.
    const float damping = float(1.0 - std::pow(1.0 + double(kAngularDrag) * kStep, -1.0 / kStep));
    for (int i = 0; i < n; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
      const glm::vec3 p = startOf(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_angularDamping = damping;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bodies.back()->setActivationState(DISABLE_DEACTIVATION);
      bodies.back()->setFlags(0);  // the engine leaves out the gyroscopic term as well
      if (!withParts) {
        world.addRigidBody(bodies.back().get());
        continue;
      }
      world.addRigidBody(bodies.back().get(), crowd, ~part);
      for (std::size_t k = 0; k < std::size(kPartSpots); ++k) {
        auto& o = parts.emplace_back(std::make_unique<btCollisionObject>());
        o->setCollisionShape(&partShape);
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(partPose(i, k));
        world.addCollisionObject(o.get(), part, ~(part | crowd));
      }
    }
  }
  ~RawScene() {
    for (auto& o : parts) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btTransform partPose(std::size_t body, std::size_t k) const {
    const glm::vec3 spot = kPartSpots[k];
    return bodies[body]->getWorldTransform() * btTransform(btQuaternion::getIdentity(), btVector3(spot.x, spot.y, spot.z));
  }
  void step() {
    leader.setY(leader.y() + kRise);
    for (auto& b : bodies) b->applyCentralForce((leader - b->getWorldTransform().getOrigin()) * kPull);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->setWorldTransform(partPose(i / std::size(kPartSpots), i % std::size(kPartSpots)));
    world.stepSimulation(kStep, 0, kStep);
  }
  glm::vec3 position(int i) const {
    const btVector3& p = bodies[std::size_t(i)]->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }
};

using bench::median;
using bench::msSince;

template <class Scene>
double timeStep(Scene& scene) {
  const auto t0 = std::chrono::steady_clock::now();
  scene.step();
  return msSince(t0);
}

// Largest distance between a member in one scene and the same member in the other. The same
// bodies stepped in the same order end bit for bit alike; any difference grows within steps.
double drift(const EngineScene& e, const RawScene& r, int n) {
  double worst = 0.0;
  for (int i = 0; i < n; ++i) worst = std::max(worst, double(glm::length(e.position(i) - r.position(i))));
  return worst;
}

// One iteration is one step of each scene, timed separately; the order alternates so neither
// always finds the caches warmed by the other. Medians of the per-step times are reported.
// Without parts both scenes must end bit for bit alike. With parts the trigger volumes sit in
// Bullet's broadphase tree, whose shape (and so the order the solver sees contacts in) follows
// rounding in the parts' poses, so the crowds drift apart a little; that figure is for scale.
void pairedSteps(benchmark::State& state, bool withParts, const std::string& what) {
  const int n = int(state.range(0));
  EngineScene engine(n, withParts);
  RawScene raw(n, withParts);
  for (int i = 0; i < kWarmUp; ++i) engine.step(), raw.step();
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    double e = 0, r = 0;
    if (ours.size() % 2 == 0) {
      e = timeStep(engine), r = timeStep(raw);
    } else {
      r = timeStep(raw), e = timeStep(engine);
    }
    ours.push_back(e), theirs.push_back(r), ratios.push_back(e / r);
    state.SetIterationTime(e / 1e3);
  }
  if (const double d = drift(engine, raw, n); d > 0.0 && !withParts) {
    state.SkipWithError(("the two scenes drifted apart by " + std::to_string(d) + ": they are not the same scene").c_str());
    return;
  }
  const double e = median(ours), r = median(theirs), ratio = median(ratios);
  state.SetLabel(what + ", N = " + std::to_string(n) + " (median)|ms");
  state.counters["fig_ours"] = e;
  state.counters["fig_ref"] = r;
  state.counters["median_ratio"] = ratio;
  if (!withParts) state.counters["fig_target"] = kTarget;
}

void BM_CrowdStep(benchmark::State& state) { pairedSteps(state, false, "crowd step vs raw Bullet, lock-step"); }
BENCHMARK(BM_CrowdStep)->Arg(1000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdStep)->Arg(5000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdStep)->Arg(10000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real crowd's shape: every climber also carries seven kinematic trigger parts.
void BM_CrowdWithPartsStep(benchmark::State& state) { pairedSteps(state, true, "crowd + 7 trigger parts each vs raw Bullet, for scale"); }
BENCHMARK(BM_CrowdWithPartsStep)->Arg(1000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Creating a crowd and its first step (bodies join Bullet's world there), against plain Bullet
// adding the same bodies, one after the other in each iteration; medians. No target.
void BM_CrowdJoins(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      EngineScene engine(n);
      engine.step();
      const auto t1 = std::chrono::steady_clock::now();
      ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const auto t2 = std::chrono::steady_clock::now();
    {
      RawScene raw(n);
      raw.step();
      theirs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t2).count());
    }
    ratios.push_back(ours.back() / theirs.back());
    state.SetIterationTime(ours.back() / 1e3);
  }
  state.counters["engine_ms"] = median(ours);
  state.counters["bullet_ms"] = median(theirs);
  state.counters["median_ratio"] = median(ratios);
}
BENCHMARK(BM_CrowdJoins)->Arg(1000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// Under callgrind (`valgrind --tool=callgrind bench_physics --instructions`): a few steps of each
// scene, each phase dumped on its own, so instruction counts compare independently of load.
// Only the crowd of 1,000: the larger one takes many minutes under callgrind.
int countInstructions() {
  constexpr int kCounted = 10;
  for (int n : {1000}) {
    EngineScene engine(n);
    RawScene raw(n);
    for (int i = 0; i < kWarmUp; ++i) engine.step(), raw.step();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kCounted; ++i) engine.step();
    CALLGRIND_DUMP_STATS_AT(("engine-" + std::to_string(n)).c_str());
    for (int i = 0; i < kCounted; ++i) raw.step();
    CALLGRIND_DUMP_STATS_AT(("bullet-" + std::to_string(n)).c_str());
    if (drift(engine, raw, n) > 0.0) {
      std::fprintf(stderr, "crowd of %d: the two scenes drifted apart\n", n);
      return 1;
    }
  }
  if (!RUNNING_ON_VALGRIND) std::fprintf(stderr, "--instructions counts only under valgrind --tool=callgrind\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--instructions") return countInstructions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
