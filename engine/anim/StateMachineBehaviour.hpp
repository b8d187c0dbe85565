#pragma once
// Game code attached to animator states. Controller files name them by registered type and
// set their fields; every animator gets its own instances.
//
//   class Footstep : public engine::StateMachineBehaviour {
//     SWARM_STATE_BEHAVIOUR(Footstep)
//     float at = 0.5f;
//     void fields(engine::FieldVisitor& v) override { v.field("at", at); }
//     void onStateUpdate(engine::Animator&, const engine::StateInfo& s, int) override { ... }
//   };
//   engine::StateMachineBehaviour::registerType<Footstep>();
#include "engine/anim/StateInfo.hpp"
#include "engine/core/Fields.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

#define SWARM_STATE_BEHAVIOUR(Type)                                                                \
public:                                                                                            \
  static constexpr std::string_view kTypeName = #Type;                                             \
  std::string_view typeName() const override { return kTypeName; }

class StateMachineBehaviour {
public:
  virtual ~StateMachineBehaviour() = default;
  virtual std::string_view typeName() const = 0;
  // The fields a controller file may set.
  virtual void fields(FieldVisitor&) {}

  // Entering B from A calls A's exit before B's enter. Update runs on every later frame the
  // state stays current, with the normalised time it has reached.
  virtual void onStateEnter(Animator&, const StateInfo&, int /*layer*/) {}
  virtual void onStateUpdate(Animator&, const StateInfo&, int /*layer*/) {}
  virtual void onStateExit(Animator&, const StateInfo&, int /*layer*/) {}

  using Factory = std::unique_ptr<StateMachineBehaviour> (*)();
  template <class T>
  static void registerType() {
    registerFactory(T::kTypeName, [] () -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); });
  }
  static void registerFactory(std::string_view typeName, Factory factory);
  // A fresh instance with its defaults, or null for a type nobody registered.
  static std::unique_ptr<StateMachineBehaviour> create(std::string_view typeName);
  static std::vector<std::string_view> registeredTypes();
};

}  // namespace engine
