#pragma once
// One level scene played on its own, as a designer tries a level: the boot scene runs as usual
// (its services, its screens' loader), and the loader cycles through that one scene, so "next"
// and "retry" both play it again. The run keeps its stores in memory, so the player's saved
// progress is neither read nor touched. Its screens name it as the build does ("Level 3" for
// the build's third level scene), or by its file's name when the build does not list it.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// What the screens call `scene` played alone: "Level N" for level scene N of `buildList`, else
// the file's name without its extension.
std::string trialLevelName(const std::vector<std::string>& buildList, const std::string& scene);
// The build list becomes the boot scene and `scene` (a path inside the asset folder); returns
// the level's name, for cycleThroughOne.
std::string playOnly(engine::World& world, const std::string& scene);
// After the boot scene is built, before its first frame: its loader counts one level, named `name`.
void cycleThroughOne(engine::World& world, const std::string& name);

}  // namespace app
