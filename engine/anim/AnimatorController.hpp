#pragma once
// An animator's state machine, loaded from a controller file under assets/anim/:
//
//   { "parameters": [ { "name": "attack", "type": "trigger" },
//                     { "name": "grounded", "type": "bool", "default": true },
//                     { "name": "pace", "type": "float", "default": 1 }, { "name": "hits", "type": "int" } ],
//     "defaultState": "idle",
//     "states": [ { "name": "idle", "clip": "anim/clips/idle.json", "speed": 1, "loop": true,
//                   "behaviours": [ { "type": "Footstep", "fields": { "at": 0.5 } } ] } ],
//     "transitions": [ { "from": "idle", "to": "attack", "conditions": [ { "trigger": "attack" } ], "duration": 0.1 },
//                      { "from": "attack", "to": "idle", "exitTime": 1 },
//                      { "from": "*", "to": "fall", "conditions": [ { "bool": "grounded", "value": false } ] } ] }
//
// "clip" is a clip file (relative to the asset folder) or a clip object written inline; a state
// without a clip keeps the pose and its time runs as if its clip lasted one second.
// "from": "*" is any state (never the state that is already current). "exitTime" is the
// normalised time the source state must have reached; "duration" the pose blend in seconds.
// A transition needs a condition or an exit time.
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/StateMachineBehaviour.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
public:
  enum class ParameterType { Trigger, Bool, Float, Int };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool flag = false;  // bool default
    float number = 0;   // float default
    int integer = 0;    // int default
  };
  struct BehaviourDef {
    std::string type;
    nlohmann::json fields;  // checked at load against the type's field list
  };
  struct State {
    std::string name;
    std::optional<AnimationClip> clip;
    std::vector<int> trackBindings;  // per clip track: index into bindings
    float speed = 1;
    bool loop = false;
    std::vector<BehaviourDef> behaviours;
  };
  struct Condition {
    int parameter = 0;  // a trigger (set) or a bool (equal to value)
    bool value = true;
  };
  static constexpr int kAnyState = -1;
  struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0;
  };

  std::string source;  // the file, for messages
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  // file order; any-state ones are tried first
  int defaultState = 0;
  std::vector<std::string> bindings;  // every child path a clip keys, once

  int findParameter(std::string_view name) const;
  int findState(std::string_view name) const;
  float stateLength(const State& s) const { return s.clip ? s.clip->length : 1.0f; }
  // Fresh instances of a state's behaviours with the file's field values.
  std::vector<std::unique_ptr<StateMachineBehaviour>> makeBehaviours(const State& state) const;

  // Null after logging one line "SOURCE: where: what" when the data is wrong.
  // Clip files are read relative to assetRoot.
  static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& data, const std::string& source,
                                                         const std::filesystem::path& assetRoot);
  static std::shared_ptr<const AnimatorController> load(const std::filesystem::path& assetRoot, const std::string& path);
};

}  // namespace engine
