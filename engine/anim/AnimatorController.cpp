/*
 * Turns controller JSON into an AnimatorController whose names have been resolved to indices, and
 * rejects the whole controller at the first thing wrong. load() reads the file and hands the JSON
 * to parse(), which runs build() over parameters, then states, then transitions, because a
 * transition looks up both of the others by name. The helpers report trouble by throwing DataError
 * with the place of the offending value; parse() and load() catch it, log one line and return
 * null. Later, makeBehaviours() creates fresh behaviours from the stored field values, through the
 * same reader that checked them.
 */
#include "engine/anim/AnimatorController.hpp"

#include "engine/anim/JsonChecks.hpp"
#include "engine/assets/JsonFields.hpp"
#include "engine/assets/LoadError.hpp"
#include "platform/files/AssetPath.hpp"
#include "platform/files/JsonFile.hpp"
#include "platform/log/Log.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

// The contains() check has to come first: operator[] on a const json does not insert, and asking
// it for an absent key is undefined.
const json& required(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) fail(where + "." + key, "missing");
  return object[key];
}

std::string text(const json& v, const std::string& where) {
  if (!v.is_string() || v.get<std::string>().empty()) fail(where, "expected a non-empty string");
  return v.get<std::string>();
}

bool flag(const json& v, const std::string& where) { return readAt<DataError>(v, where, readBool); }

// An absent key reads as an empty list, so optional sections need no special case in the callers.
// The empty array is static because the result is a reference that must outlive the call.
const json& array(const json& object, const char* key, const std::string& where) {
  static const json empty = json::array();
  if (!object.contains(key)) return empty;
  if (!object[key].is_array()) fail(where + "." + key, "expected an array");
  return object[key];
}

json readFile(const std::filesystem::path& file) {
  std::string error;
  auto parsed = platform::files::readJsonFile(file, error);
  if (!parsed) throw DataError(fmt::format("{}: {}", file.string(), error));
  return std::move(*parsed);
}

// A behaviour lives in a shared controller, not in a scene: it has nothing to point at.
ObjectId noReferences(const std::string&, const RefType&) {
  throw std::runtime_error("a state behaviour cannot refer to scene objects; set it from code");
}

void readBehaviourFields(StateMachineBehaviour& b, const json& values, const std::string& where) {
  readFields([&](FieldVisitor& v) { b.fields(v); }, values, where, noReferences);
}

// Reads the default into the one member that matches the type; the others keep their initial
// values. Errors about it carry the name too, as in "parameters[1] (grounded).default".
AnimatorController::Parameter parameter(const json& p, const std::string& where) {
  if (!p.is_object()) fail(where, "expected an object with \"name\" and \"type\"");
  onlyKeys(p, {"name", "type", "default"}, where);
  AnimatorController::Parameter out;
  out.name = text(required(p, "name", where), where + ".name");
  const std::string type = text(required(p, "type", where), where + ".type");
  const std::string at = where + " (" + out.name + ").default";
  if (type == "trigger") {
    out.type = AnimatorController::ParameterType::Trigger;
    if (p.contains("default")) fail(at, "a trigger has no default");
  } else if (type == "bool") {
    out.type = AnimatorController::ParameterType::Bool;
    if (p.contains("default")) out.flag = flag(p["default"], at);
  } else if (type == "float") {
    out.type = AnimatorController::ParameterType::Float;
    if (p.contains("default")) out.number = finiteNumber(p["default"], at);
  } else if (type == "int") {
    out.type = AnimatorController::ParameterType::Int;
    if (p.contains("default")) out.integer = readAt<DataError>(p["default"], at, readInt);
  } else {
    fail(where + ".type", fmt::format("\"{}\" is not trigger, bool, float or int", type));
  }
  return out;
}

// A string names a clip file and anything else is taken as an inline clip. Failures from either
// path are caught here and thrown again with the place in the controller in front, so a bad file
// reads as "idle.clip (anim/clips/idle.json): ...".
AnimationClip clip(const json& c, const std::filesystem::path& assetRoot, const std::string& where) {
  try {
    if (c.is_string()) {
      auto inside = platform::files::pathInsideFolder(c.get<std::string>());
      if (!inside) throw DataError("not a file inside the asset folder");
      return AnimationClip::fromJson(readFile(assetRoot / *inside));
    }
    return AnimationClip::fromJson(c);
  } catch (const DataError& e) {
    fail(c.is_string() ? where + " (" + c.get<std::string>() + ")" : where, e.what());
  }
}

void behaviour(AnimatorController::State& state, const json& b, const std::string& where) {
  if (!b.is_object()) fail(where, "expected an object with \"type\" and \"fields\"");
  onlyKeys(b, {"type", "fields"}, where);
  AnimatorController::BehaviourDef def;
  def.type = text(required(b, "type", where), where + ".type");
  def.fields = b.contains("fields") ? b["fields"] : json::object();
  // This instance is only a trial: filling it proves that the type exists and the fields fit, and
  // it is dropped on return. What the state keeps is the definition, from which makeBehaviours()
  // builds the real ones.
  auto instance = StateMachineBehaviour::create(def.type);
  if (!instance) fail(state.name + "." + def.type, "no state behaviour of that type is registered");
  try {
    readBehaviourFields(*instance, def.fields, state.name + "." + def.type);  // "idle.Type.field: what"
  } catch (const LoadError& e) {
    // Converted because DataError is the type that parse() catches.
    throw DataError(e.what());
  }
  state.behaviours.push_back(std::move(def));
}

AnimatorController::Transition transition(const AnimatorController& c, const json& t, const std::string& where) {
  if (!t.is_object()) fail(where, "expected an object with \"from\" and \"to\"");
  onlyKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, where);
  AnimatorController::Transition out;
  auto stateIndex = [&](const char* key) {
    const std::string name = text(required(t, key, where), where + "." + key);
    // "*" is special only under "from"; under "to" it is looked up like any other name and fails
    // unless a state is called that.
    if (name == "*" && std::string_view(key) == "from") return AnimatorController::kAnyState;
    const int i = c.findState(name);
    // Must be tested before returning: findState() gives -1 for an unknown name, the same number
    // as kAnyState, so a misspelt "from" would otherwise stand for any state.
    if (i < 0) fail(where + "." + key, fmt::format("no state \"{}\"", name));
    return i;
  };
  out.from = stateIndex("from");
  out.to = stateIndex("to");
  const json& conditions = array(t, "conditions", where);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const json& k = conditions[i];
    const std::string at = fmt::format("{}.conditions[{}]", where, i);
    if (!k.is_object()) fail(at, "expected { \"trigger\": NAME } or { \"bool\": NAME, \"value\": BOOL }");
    AnimatorController::Condition cond;
    const bool isTrigger = k.contains("trigger");
    // The presence of "trigger" decides the kind, and the allowed keys follow from it: {
    // "trigger": "attack", "value": true } is refused for its "value". With neither key, the bool
    // branch reports "bool" as missing.
    onlyKeys(k, isTrigger ? std::initializer_list<const char*>{"trigger"} : std::initializer_list<const char*>{"bool", "value"}, at);
    const std::string name = text(required(k, isTrigger ? "trigger" : "bool", at), at);
    cond.parameter = c.findParameter(name);
    if (cond.parameter < 0) fail(at, fmt::format("no parameter \"{}\"", name));
    const auto wanted = isTrigger ? AnimatorController::ParameterType::Trigger : AnimatorController::ParameterType::Bool;
    if (c.parameters[cond.parameter].type != wanted) fail(at, fmt::format("\"{}\" is not a {}", name, isTrigger ? "trigger" : "bool"));
    // A bool condition without "value" keeps the default of true, so { "bool": "grounded" } asks
    // for grounded to be set.
    if (k.contains("value")) cond.value = flag(k["value"], at + ".value");
    out.conditions.push_back(cond);
  }
  if (t.contains("exitTime")) {
    out.exitTime = finiteNumber(t["exitTime"], where + ".exitTime");
    if (*out.exitTime < 0) fail(where + ".exitTime", "must not be negative");
  }
  if (t.contains("duration")) {
    out.duration = finiteNumber(t["duration"], where + ".duration");
    if (out.duration < 0) fail(where + ".duration", "must not be negative");
  }
  if (out.conditions.empty() && !out.exitTime) fail(where, "needs a condition or an exit time, or it would fire every frame");
  return out;
}

// Gives each distinct child path one index shared by all clips, and each state with a clip a list
// parallel to that clip's tracks. With clips keying [hip, arm] and [arm, leg], bindings becomes
// [hip, arm, leg] and the two states get [0, 1] and [1, 2].
void bindTracks(AnimatorController& c) {
  for (auto& s : c.states) {
    if (!s.clip) continue;
    for (auto& track : s.clip->tracks) {
      auto it = std::find(c.bindings.begin(), c.bindings.end(), track.path);
      // insert() may reallocate the vector, so the iterator it returns has to replace the old one
      // before the index is computed from it.
      if (it == c.bindings.end()) it = c.bindings.insert(c.bindings.end(), track.path);
      s.trackBindings.push_back(static_cast<int>(it - c.bindings.begin()));
    }
  }
}

std::shared_ptr<AnimatorController> build(const json& data, const std::filesystem::path& assetRoot) {
  if (!data.is_object()) fail("controller", "expected an object");
  auto c = std::make_shared<AnimatorController>();
  onlyKeys(data, {"parameters", "defaultState", "states", "transitions"}, "controller");
  const json& parameters = array(data, "parameters", "controller");
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    auto p = parameter(parameters[i], fmt::format("parameters[{}]", i));
    if (c->findParameter(p.name) >= 0) fail(fmt::format("parameters[{}]", i), fmt::format("\"{}\" is declared twice", p.name));
    c->parameters.push_back(std::move(p));
  }
  const json& states = array(data, "states", "controller");
  // With at least one state, the initial defaultState of 0 is a valid index when the file names
  // none.
  if (states.empty()) fail("states", "a controller needs at least one state");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    // Errors use the position until the name is known to be present and unique, then the name:
    // "states[2]" becomes "idle".
    std::string where = fmt::format("states[{}]", i);
    if (!s.is_object()) fail(where, "expected an object with a \"name\"");
    AnimatorController::State state;
    state.name = text(required(s, "name", where), where + ".name");
    if (c->findState(state.name) >= 0) fail(where, fmt::format("\"{}\" is declared twice", state.name));
    where = state.name;
    onlyKeys(s, {"name", "clip", "speed", "loop", "behaviours"}, where);
    if (s.contains("clip")) state.clip = clip(s["clip"], assetRoot, where + ".clip");
    if (s.contains("speed")) state.speed = finiteNumber(s["speed"], where + ".speed");
    if (state.speed < 0) fail(where + ".speed", "must not be negative");
    if (s.contains("loop")) state.loop = flag(s["loop"], where + ".loop");
    const json& behaviours = array(s, "behaviours", where);
    for (std::size_t b = 0; b < behaviours.size(); ++b) behaviour(state, behaviours[b], fmt::format("{}.behaviours[{}]", where, b));
    c->states.push_back(std::move(state));
  }
  if (data.contains("defaultState")) {
    const std::string name = text(data["defaultState"], "defaultState");
    c->defaultState = c->findState(name);
    if (c->defaultState < 0) fail("defaultState", fmt::format("no state \"{}\"", name));
  }
  // After the reordering below, transitions from [idle, *, run, *] stand as [*, *, idle, run].
  const json& transitions = array(data, "transitions", "controller");
  for (std::size_t i = 0; i < transitions.size(); ++i)
    c->transitions.push_back(transition(*c, transitions[i], fmt::format("transitions[{}]", i)));
  // Any-state transitions are tried first; keep file order within each group.
  std::stable_partition(c->transitions.begin(), c->transitions.end(),
                        [](auto& t) { return t.from == AnimatorController::kAnyState; });
  bindTracks(*c);
  return c;
}

}  // namespace

int AnimatorController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Instances come out in the order of the state's definitions, but a type that can no longer be
// created is skipped, so positions in the result need not match positions in state.behaviours.
std::vector<std::unique_ptr<StateMachineBehaviour>> AnimatorController::makeBehaviours(const State& state) const {
  std::vector<std::unique_ptr<StateMachineBehaviour>> out;
  for (auto& def : state.behaviours) {
    auto b = StateMachineBehaviour::create(def.type);
    if (!b) continue;  // checked at load; a registry emptied since is not our business
    readBehaviourFields(*b, def.fields, def.type);  // checked when the file was loaded
    out.push_back(std::move(b));
  }
  return out;
}

// Here source is only a label: it starts the log line and is kept in the controller.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const json& data, const std::string& source,
                                                                    const std::filesystem::path& assetRoot) {
  try {
    auto c = build(data, assetRoot);
    c->source = source;
    return c;
  } catch (const DataError& e) {
    platform::log::error("{}: {}", source, e.what());
    return nullptr;
  }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::filesystem::path& assetRoot, const std::string& path) {
  json data;
  try {
    data = readFile(assetRoot / path);
  } catch (const DataError& e) {
    // readFile() has already put the file name in the message, so none is added here.
    platform::log::error("{}", e.what());
    return nullptr;
  }
  return parse(data, (assetRoot / path).string(), assetRoot);
}

}  // namespace engine
