/*
 * Swaps the running scene for another from the build list. A request is only recorded by load;
 * applyPendingLoad carries it out through loadNow, which builds the new roots, clears the old
 * ones, activates the new and then tells the loaded listeners. A failed build returns before
 * anything is destroyed.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <filesystem>
#include <utility>

namespace engine {

void SceneManager::load(int buildIndex, BuiltListener built) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    platform::log::error("no scene with build index {} (the build has {})", buildIndex, sceneCount());
    return;
  }
  pending_ = buildIndex;
  pendingBuilt_ = std::move(built);
}

bool SceneManager::loadNow(int buildIndex, const BuiltListener& built) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    platform::log::error("no scene with build index {} (the build has {})", buildIndex, sceneCount());
    return false;
  }
  if (!builder_) {
    platform::log::error("no scene builder installed");
    return false;
  }
  const std::string& path = buildList_[static_cast<std::size_t>(buildIndex)];
  std::optional<BuiltScene> scene = builder_(world_, path);
  if (!scene) return false;  // the builder said why; the old scene goes on
  if (built) built();

  for (GameObject* root : world_.roots())
    if (!root->keptAcrossLoads() && std::find(scene->roots.begin(), scene->roots.end(), root) == scene->roots.end())
      world_.destroyImmediate(*root);

  // A scene without a name takes its file's stem: levels/one.json becomes one.
  active_ = Scene{buildIndex, scene->name.empty() ? std::filesystem::path(path).stem().string() : scene->name, path};
  world_.activate(scene->roots);
  loaded_.notify(active_);
  return true;
}

// The flag goes on the root because loadNow looks at roots only when it decides what to destroy.
void SceneManager::dontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().kept_ = true; }

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  const int index = *pending_;
  // Request and listener are taken out first, so a load asked for by a callback during loadNow
  // stays pending for the next call.
  pending_.reset();
  const BuiltListener built = std::exchange(pendingBuilt_, {});
  if (loadNow(index, built))
    failedLoad_.reset();
  else
    failedLoad_ = buildList_[static_cast<std::size_t>(index)];
}

}  // namespace engine
