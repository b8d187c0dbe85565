#pragma once
// One level scene played on its own, as a designer tries a level: the boot scene runs as usual
// (its services, its screens' loader), and the loader cycles through that one scene, so "next"
// and "retry" both play it again. The run keeps its stores in memory, so the player's saved
// progress is neither read nor touched.
#include <string>

namespace engine {
class World;
}

namespace app {

// The build list becomes the boot scene and `scene` (a path inside the asset folder).
void playOnly(engine::World& world, const std::string& scene);
// After the boot scene is built, before its first frame: its loader counts one level.
void cycleThroughOne(engine::World& world);

}  // namespace app
