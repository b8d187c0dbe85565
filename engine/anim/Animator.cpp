/*
 * Runs one object's state machine and writes the resulting pose to its child transforms. bind()
 * turns the shared controller into this animator's own parameter values, behaviours and child
 * targets, and runs before anything that needs them. evaluate() then advances the current state,
 * takes at most one transition and writes the pose. Behaviour callbacks may rebind or disable the
 * animator midway, so each rebind raises generation_, and running code compares it before going
 * on.
 */
#include "engine/anim/Animator.hpp"

#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Type = AnimatorController::ParameterType;

std::string_view kindName(Type t) {
  switch (t) {
    case Type::Trigger: return "trigger";
    case Type::Bool: return "bool";
    case Type::Float: return "float";
    case Type::Int: return "int";
  }
  return "?";
}

// Descends one name per turn: "Body/ArmL" finds Body, then ArmL below it. An empty path gives the
// root itself, a missing name gives null, and among children of the same name the first that isn't
// destroyed wins.
Transform* findChild(Transform& root, std::string_view path) {
  Transform* at = &root;
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    Transform* next = nullptr;
    for (Transform* child : at->children())
      if (!child->gameObject().destroyed() && child->gameObject().name == name) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

void Animator::fields(FieldVisitor& v) {
  v.field("controller", controller);
  v.field("speed", speed);
}

void Animator::awake() {
  if (auto* system = world().system<AnimatorSystem>())
    system->add(*this);
  else if (world().firstReport("anim|no-system"))
    platform::log::error("{}: Animator needs the animator system; call AnimatorSystem::install(world)", gameObject().path());
}

// From here on bind() ignores the controller path field. Clearing bound_ forces a full rebuild
// even for the same controller, so parameters return to their defaults and the state machine
// starts over.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  data_ = std::move(c);
  codeController_ = true;
  bound_ = false;
  bind();
}

const AnimatorController* Animator::controllerData() { return bind() ? data_.get() : nullptr; }

bool Animator::bind() {
  if (!codeController_ && *boundPath_ != controller) {
    // A file that fails to load is reported once, not retried.
    data_ = nullptr;
    bound_ = false;
    auto* system = world().system<AnimatorSystem>();
    if (!controller.empty() && system) {
      const auto& [path, loaded] = system->controller(controller);
      data_ = loaded;
      // Only the address is kept, so the system's path string must stay in place for as long as
      // this animator compares against it.
      boundPath_ = &path;
    } else {
      ownPath_ = controller;
      boundPath_ = &ownPath_;
    }
  }
  if (!data_) return false;
  if (bound_) return true;
  values_.clear();
  values_.reserve(data_->parameters.size());
  // Values keep the order of the controller's parameters, so one index serves both lists.
  for (auto& p : data_->parameters) values_.push_back({p.flag, p.number, p.integer});
  behaviours_.clear();
  for (std::size_t i = 0; i < data_->states.size(); ++i)
    for (auto& b : data_->makeBehaviours(data_->states[i])) behaviours_.push_back({int(i), std::move(b)});
  targets_.clear();
  targets_.reserve(data_->bindings.size());
  // Children are looked up only here; one added or renamed later isn't noticed until the next
  // rebind. A missing child still gets an entry, because trackBindings index this list by
  // position.
  for (auto& path : data_->bindings) {
    Transform* t = findChild(transform(), path);
    if (!t && world().firstReport("anim|" + data_->source + "|" + gameObject().path() + "|" + path))
      platform::log::warning("{}: {} keys \"{}\", which is not a child of this object", gameObject().path(), data_->source, path);
    targets_.emplace_back(t);
  }
  blendFrom_.assign(targets_.size(), Pose{});
  // -1 means no state yet: the next evaluate() enters the default one.
  state_ = -1;
  blend_ = blendDuration_ = 0;
  bound_ = true;
  ++generation_;
  return true;
}

// Gives -1 for an unknown name or a wrong type, which turns setters into no-ops and makes getters
// return false or 0. The report key holds no object path, so animators sharing a controller warn
// once between them.
int Animator::parameter(std::string_view name, Type type) {
  if (!bind()) return -1;
  const int i = data_->findParameter(name);
  if (i >= 0 && data_->parameters[i].type == type) return i;
  if (world().firstReport("anim|" + data_->source + "|" + std::string(name) + "|" + std::string(kindName(type)))) {
    if (i < 0)
      platform::log::warning("{}: {} has no parameter \"{}\"", gameObject().path(), data_->source, name);
    else
      platform::log::warning("{}: parameter \"{}\" of {} is a {}, not a {}", gameObject().path(), name, data_->source,
                             kindName(data_->parameters[i].type), kindName(type));
  }
  return -1;
}

// The flag stays up until a transition that tests it is taken, or until resetTrigger().
void Animator::setTrigger(std::string_view name) {
  if (int i = parameter(name, Type::Trigger); i >= 0) values_[i].flag = true;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = parameter(name, Type::Trigger); i >= 0) values_[i].flag = false;
}
void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameter(name, Type::Bool); i >= 0) values_[i].flag = value;
}
void Animator::setFloat(std::string_view name, float value) {
  if (int i = parameter(name, Type::Float); i >= 0) values_[i].number = value;
}
void Animator::setInt(std::string_view name, int value) {
  if (int i = parameter(name, Type::Int); i >= 0) values_[i].integer = value;
}
bool Animator::getBool(std::string_view name) {
  const int i = parameter(name, Type::Bool);
  return i >= 0 && values_[i].flag;
}
float Animator::getFloat(std::string_view name) {
  const int i = parameter(name, Type::Float);
  return i >= 0 ? values_[i].number : 0.0f;
}
int Animator::getInt(std::string_view name) {
  const int i = parameter(name, Type::Int);
  return i >= 0 ? values_[i].integer : 0;
}

// Only the current state has a running time; for another state it reads 0.
StateInfo Animator::info(int state) const {
  if (state < 0 || !data_) return {};
  const auto& s = data_->states[state];
  return {s.name, state == state_ ? time_ : 0.0f, data_->stateLength(s), s.speed, s.loop};
}

StateInfo Animator::currentState() {
  bind();
  return info(state_);
}

void Animator::callBehaviours(int state, void (StateMachineBehaviour::*callback)(Animator&, const StateInfo&, int)) {
  // Most states have none: told by the shared controller, without a look at this animator's list.
  if (state < 0 || data_->states[state].behaviours.empty()) return;
  const StateInfo now = info(state);
  // Taken before the loop because a callback that swaps the controller also replaces behaviours_,
  // the list being walked.
  const int generation = generation_;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i].state != state) continue;
    (behaviours_[i].behaviour.get()->*callback)(*this, now, 0);
    // A callback may switch us off or swap the controller; stop calling into the old state.
    if (generation != generation_ || !isActiveAndEnabled()) return;
  }
}

void Animator::enter(int state, float blendDuration) {
  // The blend starts from what the transforms hold now, even halfway through an earlier blend, so
  // an interrupted transition doesn't jump. With no duration the stored poses are never read.
  if (blendDuration > 0)
    for (std::size_t i = 0; i < targets_.size(); ++i)
      if (Transform* t = targets_[i].get()) blendFrom_[i] = {t->localPosition(), t->localRotation()};
  state_ = state;
  time_ = 0;
  blend_ = 0;
  blendDuration_ = blendDuration;
  callBehaviours(state, &StateMachineBehaviour::onStateEnter);
}

const AnimatorController::Transition* Animator::pickTransition() const {
  for (auto& t : data_->transitions) {
    // A transition from any state is passed over when it leads to the current state, which would
    // otherwise restart each time its conditions held.
    if (t.from == AnimatorController::kAnyState ? t.to == state_ : t.from != state_) continue;
    // time_ counts whole cycles and isn't wrapped, so in a looping state an exit time of 0.9 stays
    // satisfied in later loops, at 1.2 for example.
    if (t.exitTime && time_ < *t.exitTime) continue;
    const bool met = std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) {
      return data_->parameters[c.parameter].type == Type::Trigger ? values_[c.parameter].flag : values_[c.parameter].flag == c.value;
    });
    // The first match in the controller's order wins. A transition without conditions matches as
    // soon as its exit time allows.
    if (met) return &t;
  }
  return nullptr;
}

void Animator::evaluate(float dt, ClipSampler& sampler) {
  if (!bind()) return;
  const int generation = generation_;
  auto stillOurs = [&] { return generation == generation_ && isActiveAndEnabled(); };
  if (state_ < 0) {
    // A newly entered state starts at time 0 and isn't advanced in this call, though it can
    // already be left by a transition below.
    enter(data_->defaultState, 0);
  } else {
    const auto& s = data_->states[state_];
    // Time is a fraction of the state's length: dt 0.02 at state speed 2 and animator speed 1,
    // over length 0.5, adds 0.08. The blend below advances by plain dt, so neither speed changes
    // how long it lasts.
    time_ += dt * s.speed * speed / data_->stateLength(s);
    if (blend_ < blendDuration_) blend_ += dt;
    callBehaviours(state_, &StateMachineBehaviour::onStateUpdate);
  }
  if (!stillOurs()) return;
  if (const auto* t = pickTransition()) {
    // Only the triggers this transition tested are used up; others stay pending. Clearing them
    // before the callbacks lets a behaviour raise the same trigger again for the next call.
    for (auto& c : t->conditions)
      if (data_->parameters[c.parameter].type == Type::Trigger) values_[c.parameter].flag = false;
    callBehaviours(state_, &StateMachineBehaviour::onStateExit);
    if (!stillOurs()) return;
    enter(t->to, t->duration);
    if (!stillOurs()) return;
  }
  writePose(sampler);
}

void Animator::writePose(ClipSampler& sampler) {
  const auto& s = data_->states[state_];
  if (!s.clip) return;
  // A loop keeps the fraction, so 2.25 plays at 0.25; otherwise time stops at 1 and the last pose
  // is held.
  const float cycle = s.loop ? time_ - std::floor(time_) : std::min(time_, 1.0f);
  const float at = cycle * s.clip->length;
  const bool blending = blend_ < blendDuration_;
  // blending implies a duration above 0, so the division is sound: 0.05 into a blend of 0.2 gives
  // weight 0.25.
  const float w = blending ? std::clamp(blend_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
  // The bound transforms lie apart on the heap: start fetching them all before writing any.
  for (const int b : s.trackBindings)
    if (const Transform* t = targets_[b].get()) kHasPrefetch ? prefetch(t) : touch(t);
  const auto& pose = sampler.sample(data_, *s.clip, at);
  for (std::size_t i = 0; i < pose.size(); ++i) {
    // pose runs in track order, while targets_ and blendFrom_ run in binding order; b leads from
    // one to the other.
    const int b = s.trackBindings[i];
    Transform* t = targets_[b].get();
    if (!t) continue;
    // A channel the track doesn't key is left as it stands, so other code may drive it.
    if (const auto& p = pose[i].position) t->setLocalPosition(blending ? glm::mix(blendFrom_[b].position, *p, w) : *p);
    if (const auto& r = pose[i].rotation) t->setLocalRotation(blending ? glm::slerp(blendFrom_[b].rotation, *r, w) : *r);
  }
}

}  // namespace engine
