#pragma once
// A component with per-frame and per-physics-step callbacks, contacts, delayed calls and timed sequences.
#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"

#include <string_view>

namespace engine {

class Collider;

class Behaviour : public Component {
public:
  Behaviour* asBehaviour() final { return this; }

  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}

  // Contacts, delivered after the physics step; `other` is the collider on the far side.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(Collider& /*other*/) {}
  virtual void onCollisionExit(Collider& /*other*/) {}

  // Calls the method `name` (listed in methods()) after `delay` seconds of game time.
  void invoke(std::string_view name, float delay);
  // Runs the sequence now up to its first wait; it then lives until it ends, this behaviour's
  // object is destroyed or deactivated, or stopAllSequences is called.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  bool started() const { return started_; }

private:
  friend class World;
  bool started_ = false;
  std::uint32_t callbacks_ = 0;  // callbacks(), kept when registered: the frame loop skips empty ones
  std::size_t slot_ = 0;         // position in the world's behaviour list
};

}  // namespace engine
