/*
 * Keeps objects in one owning list and drives their callbacks through frame(), which turns elapsed
 * time into fixed steps, updates, sequences, delayed calls and destruction. A new behaviour gets a
 * slot in behaviours_, an entry in the per-callback lists and a place in the start queue; callEach
 * later walks those lists by slot. Destruction has two stages: destroy() marks and queues,
 * flushDestroyed() runs the farewell callbacks and frees. Freed entries become null holes and
 * stopped sequences are only flagged, so loops running at the time keep valid indices until
 * compact() tidies up at the end of the frame.
 */
#include "engine/core/World.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/Time.hpp"
#include "platform/log/Log.hpp"

#include <algorithm>

namespace engine {
namespace {
World* currentWorld = nullptr;
}

World::World(std::uint64_t seed) : previous_(currentWorld), random_(seed) { currentWorld = this; }

World::~World() {
  // Objects go first so that their callbacks still find this world (and its systems).
  for (GameObject* root : roots()) destroyImmediate(*root);
  sequences_.clear();
  invokes_.clear();
  // roots() leaves assets out, so prefab templates are still here and are freed now, without
  // onDisable or onDestroy.
  objects_.clear();
  systems_.clear();
  // The world that was current at construction takes over again, so nested worlds have to be
  // destroyed in the reverse order of their creation.
  currentWorld = previous_;
}

World& World::current() { return *currentWorld; }
bool World::hasCurrent() { return currentWorld != nullptr; }

// ---- objects ----

GameObject& World::makeObject(std::string name, Transform* parent, GameObject::State state, std::size_t components) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), state, components));
  GameObject& go = *objects_.back();
  go.slot_ = objects_.size() - 1;
  if (parent) {
    go.transform().parent_ = parent;
    parent->children_.push_back(&go.transform());
  }
  return go;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  GameObject& go = makeObject(std::move(name), parent, GameObject::State::Live);
  go.refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  return go;
}

GameObject& World::createStaged(std::string name, Transform* parent, std::size_t components) {
  return makeObject(std::move(name), parent, GameObject::State::Staged, components);
}

GameObject& World::createAsset(std::string name, Transform* parent) {
  return makeObject(std::move(name), parent, GameObject::State::Asset);
}

// Every object is live (and its behaviours listed) before the first awake runs,
// so awake code may look at any object of the tree.
void World::activate(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) makeLive(*root);
  for (GameObject* root : roots) {
    Transform* parent = root->transform().parent();
    root->refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  }
}

void World::activate(GameObject& root) {
  makeLive(root);
  Transform* parent = root.transform().parent();
  root.refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void World::makeLive(GameObject& go) {
  go.state_ = GameObject::State::Live;
  for (auto& c : go.components_) registerComponent(*c);
  for (Transform* child : go.transform().children()) makeLive(child->gameObject());
}

void World::registerComponent(Component& c) {
  if (auto* b = c.asBehaviour()) {
    b->callbacks_ = b->callbacks();
    b->slot_ = behaviours_.size();
    behaviours_.push_back(b);
    listCallbacks(*b, std::uint32_t(b->slot_));
    // Queued by id, because the behaviour may be destroyed before its start is due; the lookup
    // then finds nothing.
    pendingStart_.push_back(b->id());
  }
}

void World::listCallbacks(const Behaviour& b, std::uint32_t slot) {
  if (b.callbacks_ & callback::kFixedUpdate) fixedUpdaters_.push_back(slot);
  if (b.callbacks_ & callback::kUpdate) updaters_.push_back(slot);
  if (b.callbacks_ & callback::kLateUpdate) lateUpdaters_.push_back(slot);
}

// Serves the first activation and later ones: awake runs once per component, onEnable on each call
// for those enabled. Indexing, not iterators, keeps the loop valid if a callback adds components
// to this object.
void World::wake(GameObject& go) {
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      const ObjectId id = c.id();
      // Set before the call, so that a nested wake from inside awake() does not run it twice. The
      // id is saved because c may be gone afterwards.
      c.awoken_ = true;
      c.awake();
      if (!Object::find(id)) {  // removed itself at once: the next component now sits at i
        --i;
        continue;
      }
    }
    if (c.enabled_ && !c.destroyed_ && go.activeInHierarchy_) c.onEnable();
  }
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->state_ != GameObject::State::Asset && !o->transform().parent()) out.push_back(o.get());
  return out;
}

// Scans in list order, so the oldest of several objects with the same name wins. Objects marked by
// destroy() are passed over although they still exist.
GameObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && o->state_ == GameObject::State::Live && !o->destroyed_ && o->name == name) return o.get();
  return nullptr;
}

std::size_t World::objectCount() const {
  return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) {
    return o && o->state_ != GameObject::State::Asset;
  }));
}

// ---- destruction ----

void World::requestDestroy(GameObject& go, bool queued) {
  go.destroyed_ = true;
  for (auto& c : go.components_) {
    c->destroyed_ = true;
    if (queued) componentsGoing_.push_back(c->id());
  }
  for (Transform* child : go.transform().children()) requestDestroy(child->gameObject(), queued);
}

void World::destroy(GameObject& go) {
  // An object under an already destroyed parent is marked too, so it is not queued again. The
  // other order, child first and then parent, queues both, and the child is freed before the
  // parent's tree is walked.
  if (go.destroyed_) return;
  requestDestroy(go, true);
  destroyQueue_.push_back(go.id());
  ++destroyRequests_;
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  if (&c == &c.gameObject().transform()) {
    platform::log::error("{}: a transform cannot be destroyed; destroy the object instead", c.gameObject().path());
    return;
  }
  c.destroyed_ = true;
  componentDestroyQueue_.push_back(c.id());
  componentsGoing_.push_back(c.id());
  ++destroyRequests_;
}

void World::destroyImmediate(GameObject& go) {
  requestDestroy(go, false);
  destroyTree(go);
}

void World::destroyImmediate(Component& c) {
  if (&c == &c.gameObject().transform()) {
    platform::log::error("{}: a transform cannot be destroyed; destroy the object instead", c.gameObject().path());
    return;
  }
  c.destroyed_ = true;
  destroyComponentNow(c);
}

// Callbacks of a component that is going away: onDisable if it was enabled, then onDestroy.
void World::farewell(Component& c, bool wasActive) {
  // A component that never ran awake() gets no farewell, which covers staged objects that were not
  // activated.
  if (!c.awoken_) return;
  if (wasActive && c.enabled_) c.onDisable();
  c.onDestroy();
}

void World::forget(Behaviour& b) {
  stopSequences(b);
  for (auto& i : invokes_)
    if (i.owner == b.id()) i.cancelled = true;
  // The entry is nulled, not erased, so that slots held by the callback lists stay right while
  // callEach walks them. The comparison skips behaviours that were never registered, whose slot
  // may belong to another.
  if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) behaviours_[b.slot_] = nullptr, ++behaviourHoles_;
  needsCompact_ = true;
}

void World::destroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  farewell(c, go.activeInHierarchy_);
  if (auto* b = c.asBehaviour()) forget(*b);
  auto& list = go.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it), go.componentsChanged();
}

void World::destroyTree(GameObject& root) {
  std::vector<GameObject*> tree;
  auto collect = [&](auto& self, GameObject& go) -> void {
    tree.push_back(&go);
    for (Transform* child : go.transform().children()) self(self, child->gameObject());
  };
  collect(collect, root);

  // All farewells run before the first object is freed, so onDestroy code can still look at the
  // rest of the tree. Parents come before children, and within an object the last component goes
  // first.
  for (GameObject* go : tree) {
    const bool wasActive = go->activeInHierarchy_;
    for (std::size_t i = go->components_.size(); i-- > 0;) farewell(*go->components_[i], wasActive);
    go->activeInHierarchy_ = false;
    for (auto& c : go->components_)
      if (auto* b = c->asBehaviour()) forget(*b);
  }
  if (Transform* parent = root.transform().parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
    root.transform().parent_ = nullptr;
  }
  for (GameObject* go : tree) {
    go->transform().children_.clear();
    go->transform().parent_ = nullptr;
    // Leaves a null entry, because erasing would shift every later object away from its slot.
    objects_[go->slot_].reset();
    ++objectHoles_;
  }
  needsCompact_ = true;
}

void World::flushDestroyed() {
  // onDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken out of the member first, since onDestroy may queue more while the loop runs. An id
    // whose component went with an earlier removal finds nothing and is skipped.
    auto components = std::exchange(componentDestroyQueue_, {});
    for (ObjectId id : components)
      if (auto* c = static_cast<Component*>(Object::find(id))) destroyComponentNow(*c);
    auto objects = std::exchange(destroyQueue_, {});
    for (ObjectId id : objects)
      if (auto* go = static_cast<GameObject*>(Object::find(id))) destroyTree(*go);
  }
  componentsGoing_.clear();
}

// The lists keep their holes until a good share of them are holes: closing them renumbers
// every object (or behaviour) behind the first, and a crowd loses a few every frame.
void World::compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // With 1000 entries, 125 holes trigger the closing (125 * 8 = 1000) and 124 do not (992). Below
  // that the count is kept, and the next removal raises needsCompact_ again.
  if (objectHoles_ * 8 >= objects_.size()) {
    objectHoles_ = 0;
    const auto first = std::find(objects_.begin(), objects_.end(), nullptr);
    const auto from = std::size_t(first - objects_.begin());
    objects_.erase(std::remove(first, objects_.end(), nullptr), objects_.end());
    for (std::size_t i = from; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  }
  if (behaviourHoles_ * 8 >= behaviours_.size()) {
    behaviourHoles_ = 0;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    // These lists hold indices into behaviours_, which may all be stale now, so they are rebuilt
    // in registration order.
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      behaviours_[i]->slot_ = i;
      listCallbacks(*behaviours_[i], std::uint32_t(i));
    }
  }
  // Flagged entries are erased only here, at the end of the frame, when no loop over them and no
  // sequence body is running.
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return s->cancelled; }),
                   sequences_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i.cancelled; }), invokes_.end());
}

// ---- the frame ----

void World::runPendingStarts() {
  if (pendingStart_.empty()) return;
  stillWaiting_.clear();
  // start() may create objects; they join the end of the list and start in this pass too.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    auto* b = static_cast<Behaviour*>(Object::find(pendingStart_[i]));
    if (!b || b->started_ || b->destroyed()) continue;
    // An inactive behaviour stays queued and starts in the first pass that finds it active.
    if (!b->isActiveAndEnabled()) {
      stillWaiting_.push_back(pendingStart_[i]);
      continue;
    }
    b->started_ = true;
    b->start();
  }
  // Swapped, not moved: both lists keep their room for the next burst of new behaviours.
  pendingStart_.swap(stillWaiting_);
  stillWaiting_.clear();
}

// Those registered meanwhile wait for the next pass; those removed meanwhile are skipped.
template <class Fn>
void World::callEach(const std::vector<std::uint32_t>& callers, Fn&& fn) {
  if constexpr (!kHasPrefetch) {
    // The behaviours and their objects lie apart on the heap: fetched all at once, ahead.
    for (std::uint32_t slot : callers)
      if (const Behaviour* b = behaviours_[slot]) touch(b);
    for (std::uint32_t slot : callers)
      if (const Behaviour* b = behaviours_[slot]) touch(&b->gameObject());
  }
  for (std::size_t i = 0, n = callers.size(); i < n; ++i) {
    Behaviour* b = behaviours_[callers[i]];
    if (b && b->started_ && b->isActiveAndEnabled()) fn(*b);
  }
}

void World::runFixedStep() {
  clock_.inFixedStep = true;
  // Counted before any callback, so a sequence that begins to wait during fixedUpdate() of step 7
  // stores waitStep 7 and resumes in step 8, not at the end of step 7.
  ++clock_.fixedSteps;
  clock_.fixedTime += Time::kFixedDeltaTime;
  runPendingStarts();
  callEach(fixedUpdaters_, [](Behaviour& b) { b.fixedUpdate(); });
  for (auto& s : systems_) s.system->fixedStep(Time::kFixedDeltaTime);
  resumeSequences(true);
  clock_.inFixedStep = false;
}

void World::frame(float dt) {
  if (paused_) dt = 0;  // the frame still samples input and updates, so that the game can resume
  inFrame_ = true;
  // Swapping the list out lets a posted function call post() itself; that call waits for the next
  // frame.
  auto posted = std::exchange(posted_, {});
  for (auto& fn : posted) fn();

  clock_.deltaTime = dt;
  clock_.time += dt;
  clock_.accumulator += dt;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  constexpr double kStep = Time::kFixedDeltaTime;
  // At 60 frames a second and 0.02 s steps, the first frame holds 0.0167 s and runs no step; the
  // second holds 0.0333 s, runs one and carries 0.0133 s over. Six frames, 0.1 s, make five steps.
  while (clock_.accumulator >= kStep - 1e-9) {
    clock_.accumulator -= kStep;
    runFixedStep();
  }

  for (auto& s : systems_) s.system->beforeUpdate();
  runPendingStarts();
  callEach(updaters_, [](Behaviour& b) { b.update(); });
  for (auto& s : systems_) s.system->afterUpdate();
  resumeSequences(false);
  runDueInvokes();
  callEach(lateUpdaters_, [](Behaviour& b) { b.lateUpdate(); });
  for (auto& s : systems_) s.system->render();

  flushDestroyed();
  sceneManager_.applyPendingLoad();
  flushDestroyed();
  compact();
  ++clock_.frameCount;
  inFrame_ = false;
}

// ---- sequences and delayed calls ----

void World::advance(ScheduledSequence& entry) {
  entry.sequence.resume();
  if (entry.sequence.done()) {
    entry.cancelled = true;
    needsCompact_ = true;
    return;
  }
  // Between frames, the coming frame counts as the next one.
  entry.waitFrame = inFrame_ ? clock_.frameCount : clock_.frameCount - 1;
  entry.waitStep = clock_.fixedSteps;
}

void World::startSequence(Behaviour& owner, Sequence sequence) {
  // A finished sequence, or an owner that is destroyed or inactive, is ignored without a report.
  // Otherwise the body runs at once up to its first wait, before this call returns.
  if (sequence.done() || owner.destroyed() || !owner.gameObject().activeInHierarchy()) return;
  sequences_.push_back(std::make_unique<ScheduledSequence>(ScheduledSequence{owner.id(), std::move(sequence)}));
  // The pointer stays valid while the list grows: entries are heap-allocated.
  advance(*sequences_.back());
}

void World::resumeSequences(bool fixedPhase) {
  using Kind = SequenceWait::Kind;
  if constexpr (!kHasPrefetch)
    for (const auto& s : sequences_) touch(s.get());
  for (std::size_t i = 0, n = sequences_.size(); i < n; ++i) {
    ScheduledSequence* e = sequences_[i].get();
    if (e->cancelled) continue;
    if (!Object::find(e->owner)) {
      e->cancelled = true;
      needsCompact_ = true;
      continue;
    }
    const SequenceWait& w = e->sequence.wait();
    bool due = false;
    // The fixed phase serves only waits for a fixed step, the frame phase the other kinds. A timed
    // wait also needs a newer frame, so even a wait of zero seconds holds until the next one.
    if (fixedPhase)
      due = w.kind == Kind::NextFixedStep && clock_.fixedSteps > e->waitStep;
    else if (clock_.frameCount > e->waitFrame)
      due = w.kind == Kind::NextFrame || w.kind == Kind::None || (w.kind == Kind::Seconds && clock_.time >= w.until - 1e-9);
    if (due) advance(*e);
  }
}

void World::invoke(Behaviour& owner, std::string_view method, float delay) {
  if (owner.destroyed()) return;
  invokes_.push_back({owner.id(), std::string(method), clock_.time + delay});
}

void World::runDueInvokes() {
  // A delayed call made during this loop waits for the next frame, even with no delay; one made in
  // update() with no delay still runs in this frame.
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled || clock_.time < invokes_[i].due - 1e-9) continue;
    invokes_[i].cancelled = true;
    needsCompact_ = true;
    auto* owner = static_cast<Behaviour*>(Object::find(invokes_[i].owner));
    // The name is copied because the method may call invoke(), and growing invokes_ would move the
    // string while it is in use.
    if (owner && !owner->destroyed()) owner->callMethod(std::string(invokes_[i].method));
  }
}

void World::stopSequences(const Behaviour& owner) {
  // Only flags: the owner may be calling from inside one of these sequences, which must not be
  // freed while it runs. Delayed calls are left alone; forget() cancels those.
  for (auto& s : sequences_)
    if (s->owner == owner.id()) s->cancelled = true;
  needsCompact_ = true;
}

// Also catches sequences whose owner no longer exists. Delayed calls of an inactive owner stay
// pending.
void World::stopSequencesOfInactive() {
  for (auto& s : sequences_) {
    auto* b = static_cast<Behaviour*>(Object::find(s->owner));
    if (!b || !b->gameObject().activeInHierarchy()) s->cancelled = true;
  }
  needsCompact_ = true;
}

std::size_t World::sequenceCount() const {
  return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->cancelled; }) +
                                  std::count_if(invokes_.begin(), invokes_.end(), [](auto& i) { return !i.cancelled; }));
}

}  // namespace engine
