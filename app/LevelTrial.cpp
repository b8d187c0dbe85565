/*
 * Narrows a run to one scene: playOnly shortens the build list and returns the level's name, for
 * cycleThroughOne to set on the loaders found in the world at that moment.
 */
#include "app/LevelTrial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "flow/SceneLoadController.hpp"

#include <algorithm>
#include <filesystem>

namespace app {

// The scene at index 2 is "Level 2"; the first entry, or an unlisted levels/test.json, goes by its
// file stem, here "test".
std::string trialLevelName(const std::vector<std::string>& buildList, const std::string& scene) {
  const auto at = std::find(buildList.begin(), buildList.end(), scene);
  if (at != buildList.end() && at != buildList.begin()) return "Level " + std::to_string(at - buildList.begin());
  return std::filesystem::path(scene).stem().string();
}

std::string playOnly(engine::World& world, const std::string& scene) {
  auto& scenes = world.sceneManager();
  // Taken before the list is replaced, or a scene from further down would be found at index 1.
  const std::string name = trialLevelName(scenes.buildList(), scene);
  std::vector<std::string> list{scenes.buildList().empty() ? std::string() : scenes.buildList().front(), scene};
  scenes.setBuildList(std::move(list));
  return name;
}

void cycleThroughOne(engine::World& world, const std::string& name) {
  for (engine::GameObject* root : world.roots())
    if (auto* loader = root->getComponentInChildren<SceneLoadController>(true)) {
      loader->numlevels = 1;
      loader->levelname = name;
    }
}

}  // namespace app
