#pragma once
// Plays an AnimatorController on this object: parameters, transitions, state behaviours and the
// keyed poses of named child objects. The AnimatorSystem evaluates every enabled animator once
// a frame, after update(). Each evaluation:
//   1. the first one enters the default state; later ones advance the current state's
//      normalised time and call onStateUpdate;
//   2. the first transition whose conditions hold (any-state ones first, then the current
//      state's, in file order) consumes its triggers and moves on: exit of the old state,
//      then enter of the new one (at most one transition a frame);
//   3. the current state's clip is written to the child transforms, blended from the pose at
//      the transition over its duration.
// A disabled animator (or one on an inactive object) is not evaluated: no callbacks, and the
// pose stays where it was. One layer (0).
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/ClipSampler.hpp"
#include "engine/anim/StateInfo.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

class Animator final : public Component {
  SWARM_COMPONENT(Animator)

  std::string controller;  // controller file, relative to the asset folder
  float speed = 1;         // multiplies every state's speed

  void fields(FieldVisitor& v) override;
  void awake() override;

  // Uses a controller built in code (or loaded elsewhere) instead of the file.
  void setController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controllerData();

  // Triggers stay set until a transition consumes them. Unknown names warn once.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setInt(std::string_view name, int value);
  bool getBool(std::string_view name);
  float getFloat(std::string_view name);
  int getInt(std::string_view name);

  // This animator's own instances, across all states in controller order.
  template <class T>
  std::vector<T*> getBehaviours() {
    std::vector<T*> out;
    if (!bind()) return out;
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.behaviour.get())) out.push_back(t);
    return out;
  }

  // The current state (an empty name before the first evaluation).
  StateInfo currentState();
  bool inTransition() const { return blend_ < blendDuration_; }

  // One evaluation step (the AnimatorSystem calls it with the frame's time step and its sampler).
  void evaluate(float dt, ClipSampler& sampler);

private:
  struct Value {
    bool flag = false;
    float number = 0;
    int integer = 0;
  };
  bool bind();
  int parameter(std::string_view name, AnimatorController::ParameterType type);
  StateInfo info(int state) const;
  void enter(int state, float blendDuration);
  void callBehaviours(int state, void (StateMachineBehaviour::*callback)(Animator&, const StateInfo&, int));
  const AnimatorController::Transition* pickTransition() const;
  void writePose(ClipSampler& sampler);

  // What every evaluation reads comes first, so that it shares as few cache lines as can be.
  const std::string* boundPath_ = &ownPath_;  // the controller file data_ came from
  std::shared_ptr<const AnimatorController> data_;
  int state_ = -1;
  int generation_ = 0;  // bumps when the controller is (re)bound
  float time_ = 0;  // normalised time of the current state
  float blend_ = 0, blendDuration_ = 0;
  bool codeController_ = false;
  bool bound_ = false;  // values, behaviours and targets made for data_
  std::vector<Value> values_;
  // Every state's behaviours in one list, in state order: most states have none.
  struct StateBehaviour {
    int state;
    std::unique_ptr<StateMachineBehaviour> behaviour;
  };
  std::vector<StateBehaviour> behaviours_;
  std::vector<Ref<Transform>> targets_;  // per controller binding
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Pose> blendFrom_;  // per binding, taken when a transition starts
  // The path bound when the animator system has no copy of it (none asked for, or no system).
  std::string ownPath_;
};

}  // namespace engine
