#include "app/LevelTrial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "flow/SceneLoadController.hpp"

namespace app {

void playOnly(engine::World& world, const std::string& scene) {
  auto& scenes = world.sceneManager();
  std::vector<std::string> list{scenes.buildList().empty() ? std::string() : scenes.buildList().front(), scene};
  scenes.setBuildList(std::move(list));
}

void cycleThroughOne(engine::World& world) {
  for (engine::GameObject* root : world.roots())
    if (auto* loader = root->getComponentInChildren<SceneLoadController>(true)) loader->numlevels = 1;
}

}  // namespace app
