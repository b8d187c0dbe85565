#pragma once
// The build list and scene loading. A load requested during a frame happens at its end:
// the new scene is built first (so a bad file leaves the old scene running), then every
// object not kept across loads is destroyed, then the new objects wake up.
#include "engine/core/Listeners.hpp"
#include "engine/core/Scene.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

struct BuiltScene {
  std::string name;
  std::vector<GameObject*> roots;  // staged, not yet awake
};

class SceneManager {
public:
  // Builds a scene file into staged objects; returns nothing after logging why it could not.
  using Builder = std::function<std::optional<BuiltScene>(World&, const std::string& path)>;

  explicit SceneManager(World& world) : world_(world) {}

  void setBuildList(std::vector<std::string> paths) { buildList_ = std::move(paths); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  void setBuilder(Builder builder) { builder_ = std::move(builder); }
  // Told after every scene load, the new scene awake; the id is for removeLoadedListener.
  ListenerId addLoadedListener(std::function<void(const Scene&)> listener) { return loaded_.add(std::move(listener)); }
  void removeLoadedListener(ListenerId id) { loaded_.remove(id); }

  // Told once a requested scene has been built, before it replaces the current one; never
  // told when the file could not be built. What is reported about the load belongs here, so
  // that nothing is reported for a scene that never came.
  using BuiltListener = std::function<void()>;

  // Loads at the end of this frame. An index outside the build list is logged and ignored.
  // A later request in the same frame replaces this one, its listener with it.
  void load(int buildIndex, BuiltListener built = {});
  // Loads now (outside a frame: at start-up and in tests). False if it failed.
  bool loadNow(int buildIndex, const BuiltListener& built = {});

  const Scene& activeScene() const { return active_; }

  // Keeps the root of `object`'s tree across scene loads.
  void dontDestroyOnLoad(GameObject& object);

  void applyPendingLoad();  // called by the world at the end of a frame

  // The file of a load requested during a frame that could not be built (the builder said
  // why), until the next load succeeds; null otherwise. The old scene is still running then,
  // showing what led to the load, so the program must not let it go on as if it had loaded.
  const std::string* failedLoad() const { return failedLoad_ ? &*failedLoad_ : nullptr; }

private:
  World& world_;
  std::vector<std::string> buildList_;
  Builder builder_;
  Listeners<const Scene&> loaded_;
  std::optional<int> pending_;
  BuiltListener pendingBuilt_;
  std::optional<std::string> failedLoad_;
  Scene active_;
};

}  // namespace engine
