#pragma once
// The world owns every object, runs the frame loop and schedules sequences and delayed calls.
//
// frame(dt):
//   calls posted from outside (SDK results), then as many fixed steps of 0.02 s as the
//   accumulated time allows (each: start() of new behaviours, every fixedUpdate(), the systems'
//   physics step with its contact callbacks, sequences waiting for the step), then input
//   sampling, start() of new behaviours, update(), the animator, due sequences and delayed
//   calls, lateUpdate(), render, end-of-frame destruction and at last a requested scene load.
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/System.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;

class World {
public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the static Time and Random helpers read: the most recently created live one.
  static World& current();
  static bool hasCurrent();

  void frame(float dt);

  // A live, awake object (made from code). Its components wake as they are added.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // A staged object for loaders: awake only when activate() is called on its root. Room is
  // made for `components` components, the transform included.
  GameObject& createStaged(std::string name, Transform* parent = nullptr, std::size_t components = 1);
  // A prefab template; never awake, only copied by instantiate.
  GameObject& createAsset(std::string name, Transform* parent = nullptr);
  // Wakes staged trees: awake + onEnable of every active object, start on their first frame.
  void activate(const std::vector<GameObject*>& roots);
  void activate(GameObject& root);

  // Takes effect at the end of the frame; the object gets no further callbacks.
  void destroy(GameObject& object);
  void destroy(Component& component);
  void destroyImmediate(GameObject& object);
  void destroyImmediate(Component& component);
  // Counts destroy() calls: while it stands still, nothing new is waiting to go.
  std::uint64_t destroyRequests() const { return destroyRequests_; }
  // The components destroy() has marked (those of a destroyed object's tree too) that the end of
  // the frame has not removed yet; some may be gone already. Systems that keep components find
  // what to drop here instead of asking each of theirs.
  const std::vector<ObjectId>& componentsGoing() const { return componentsGoing_; }

  // Root objects in creation order (live and staged; assets are not listed).
  std::vector<GameObject*> roots() const;
  GameObject* find(std::string_view name) const;  // first live object of that name
  std::size_t objectCount() const;                // live and staged objects, any depth

  SceneManager& sceneManager() { return sceneManager_; }
  RandomSource& random() { return random_; }

  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  // Runs fn at the start of the next frame, on the game thread.
  void post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // True the first time `key` is given to this world: what is reported once (an unknown method
  // or trigger name) is reported once per run, and again by the next world in the process.
  bool firstReport(std::string key) { return reported_.insert(std::move(key)).second; }

  struct Clock {
    double time = 0;
    float deltaTime = 0;
    double fixedTime = 0;
    int frameCount = 0;
    std::uint64_t fixedSteps = 0;
    bool inFixedStep = false;
    double accumulator = 0;
  };
  // A paused world goes on framing with no time passing: no physics step, no clock, no waits
  // of timed sequences or delayed calls come due, animations hold still; input and update() run.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  const Clock& clock() const { return clock_; }

  // Scheduling, used through Behaviour.
  void startSequence(Behaviour& owner, Sequence sequence);
  void invoke(Behaviour& owner, std::string_view method, float delay);
  void stopSequences(const Behaviour& owner);
  std::size_t sequenceCount() const;  // running sequences and pending delayed calls

private:
  friend class GameObject;
  friend class Component;

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<System> system;
  };
  struct ScheduledSequence {
    static void* operator new(std::size_t size) { return pool::take(size); }
    static void operator delete(void* entry, std::size_t size) { pool::give(entry, size); }

    ObjectId owner;
    Sequence sequence;
    int waitFrame = 0;
    std::uint64_t waitStep = 0;
    bool cancelled = false;
  };
  struct ScheduledInvoke {
    ObjectId owner;
    std::string method;
    double due = 0;
    bool cancelled = false;
  };

  GameObject& makeObject(std::string name, Transform* parent, GameObject::State state, std::size_t components = 1);
  void makeLive(GameObject& go);  // state and behaviour lists, for the whole tree
  void registerComponent(Component& c);
  void wake(GameObject& object);  // awake + onEnable of the components
  void runPendingStarts();
  void listCallbacks(const Behaviour& b, std::uint32_t slot);
  template <class Fn>
  void callEach(const std::vector<std::uint32_t>& callers, Fn&& fn);
  void runFixedStep();
  void resumeSequences(bool fixedPhase);
  void runDueInvokes();
  void stopSequencesOfInactive();
  void advance(ScheduledSequence& entry);
  void requestDestroy(GameObject& object, bool queued);  // queued: listed in componentsGoing_
  void destroyTree(GameObject& root);
  void destroyComponentNow(Component& c);
  static void farewell(Component& c, bool wasActive);
  void forget(Behaviour& b);  // drops its list slot, sequences and delayed calls
  void flushDestroyed();
  void compact();

  World* previous_;
  Clock clock_;
  RandomSource random_;
  SceneManager sceneManager_{*this};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // Places in behaviours_ of those with a fixedUpdate, update or lateUpdate of their own, in
  // list order: most behaviours have one of the three or none, and the frame loop then reads
  // none of the others.
  std::vector<std::uint32_t> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<ObjectId> pendingStart_;
  std::vector<ObjectId> stillWaiting_;  // scratch for runPendingStarts
  std::vector<ObjectId> destroyQueue_;          // objects
  std::vector<ObjectId> componentDestroyQueue_;
  std::vector<ObjectId> componentsGoing_;
  std::uint64_t destroyRequests_ = 0;
  std::vector<SystemEntry> systems_;
  std::vector<std::unique_ptr<ScheduledSequence>> sequences_;
  std::vector<ScheduledInvoke> invokes_;
  std::vector<std::function<void()>> posted_;
  std::set<std::string> reported_;
  std::size_t objectHoles_ = 0, behaviourHoles_ = 0;  // null entries left by destruction
  bool needsCompact_ = false;
  bool inFrame_ = false;
  bool paused_ = false;
};

}  // namespace engine
