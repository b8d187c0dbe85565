// Scene and prefab files: any bytes give a built scene or one error line, never a crash.
// The input is also reachable as "prefabs/self.json", so prefab references can loop back.
#include "app/Registration.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "fuzz/FuzzFile.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    app::registerComponents();
    platform::log::setConsole(false);
    std::filesystem::create_directories(fuzzFolder() / "prefabs");
    return true;
  }();
  (void)once;
  writeFuzzFile("scene.json", data, size);
  writeFuzzFile("prefabs/self.json", data, size);
  engine::World world;
  engine::SceneLoader loader(world, fuzzFolder());
  if (auto scene = loader.loadScene("scene.json")) world.activate(scene->roots);
  world.frame(1.0f / 60);
  return 0;
}
