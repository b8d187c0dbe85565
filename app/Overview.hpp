#pragma once
// A level's whole wall in one tall picture, from below the first climber to above the boss, so
// that a designer sees the route at a glance: an orthographic camera steps up the wall one
// window at a time and the strips are joined. The screens are left out.
#include <string>

namespace engine {
class Window;
class World;
}  // namespace engine

namespace app {

// Takes the picture of the level being played (after its first frame) and writes it as a PNG;
// the world's cameras and screens are left changed, so the run ends after it.
bool saveOverview(engine::World& world, engine::Window& window, const std::string& file, std::string& error);

}  // namespace app
