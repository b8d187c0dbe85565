#include "engine/core/SceneManager.hpp"

#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <filesystem>

namespace engine {

void SceneManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    platform::log::error("no scene with build index {} (the build has {})", buildIndex, sceneCount());
    return;
  }
  pending_ = buildIndex;
}

bool SceneManager::loadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    platform::log::error("no scene with build index {} (the build has {})", buildIndex, sceneCount());
    return false;
  }
  if (!builder_) {
    platform::log::error("no scene builder installed");
    return false;
  }
  const std::string& path = buildList_[static_cast<std::size_t>(buildIndex)];
  std::optional<BuiltScene> built = builder_(world_, path);
  if (!built) return false;  // the builder said why; the old scene goes on

  for (GameObject* root : world_.roots())
    if (!root->keptAcrossLoads() && std::find(built->roots.begin(), built->roots.end(), root) == built->roots.end())
      world_.destroyImmediate(*root);

  active_ = Scene{buildIndex, built->name.empty() ? std::filesystem::path(path).stem().string() : built->name, path};
  world_.activate(built->roots);
  loaded_.notify(active_);
  return true;
}

void SceneManager::dontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().kept_ = true; }

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  int index = *pending_;
  pending_.reset();
  if (loadNow(index))
    failedLoad_.reset();
  else
    failedLoad_ = buildList_[static_cast<std::size_t>(index)];
}

}  // namespace engine
