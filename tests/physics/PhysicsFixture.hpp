/*
 * Builds small physics scenes for tests and records the contacts they produce. A test derives from
 * the fixture, places objects through its helpers, then advances the world in fixed slices of
 * time. During those frames a recorder attached to an object turns contact callbacks into strings,
 * which the test compares or counts afterwards.
 */
#pragma once
// A world with physics and helpers to build small scenes in code.
#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Writes every contact callback it gets as "kind:other object's name".
class Recorder : public Behaviour {
  SWARM_COMPONENT(Recorder)
  std::vector<std::string> log;
  std::function<void(Collider&)> onEnter;  // extra work on trigger or collision enter

  void onTriggerEnter(Collider& o) override { note("tenter", o); }
  void onTriggerStay(Collider& o) override { note("tstay", o); }
  void onTriggerExit(Collider& o) override { note("texit", o); }
  void onCollisionEnter(Collider& o) override { note("center", o); }
  void onCollisionExit(Collider& o) override { note("cexit", o); }

  // Matches whole entries, so "tenter:gate" does not count "tenter:gate2".
  int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

private:
  void note(const char* kind, Collider& o) {
    log.push_back(std::string(kind) + ":" + o.gameObject().name);
    // The entry is already logged when onEnter runs, so the hook can read it. Wrapping the literal
    // in std::string compares text; two const char pointers would compare addresses.
    if (onEnter && (kind == std::string("tenter") || kind == std::string("center"))) onEnter(o);
  }
};

struct PhysicsFixture : ::testing::Test {
  World world;
  // Must stay declared after world: members initialise in declaration order, and install needs a
  // constructed world.
  PhysicsWorld& physics = PhysicsWorld::install(world);

  void step(int n = 1) {
    // One frame of 0.02 s is one physics step, so step(50) simulates one second.
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }

  GameObject& object(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
    GameObject& go = world.createObject(name, parent);
    // The position is in world space even under a parent: a child placed at x = 2 below a parent
    // at x = 1 sits at 2, not 3.
    go.transform().setPosition(position);
    return go;
  }

  // A body with a sphere of radius 0.5 on the same object.
  Rigidbody& ball(const std::string& name, glm::vec3 position, bool gravity = false) {
    GameObject& go = object(name, position);
    go.addComponent<SphereCollider>();
    auto& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(gravity);
    return rb;
  }

  BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
    // No Rigidbody is added, so the box stays put as static scenery or a trigger volume.
    GameObject& go = object(name, position);
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
};

}  // namespace physics_test
