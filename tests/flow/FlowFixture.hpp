#pragma once
// A world whose build is made in code: scene 0 is a boot scene holding the level loader,
// scenes 1..levels are plain level scenes (an object named after the scene), unless a test
// gives its own level builder. The clock is World::frame with chosen steps.
#include "engine/core/World.hpp"
#include "flow/HardData.hpp"
#include "flow/SceneLoadController.hpp"
#include "platform/log/CaptureSink.hpp"
#include "platform/log/Log.hpp"
#include "tests/support/GameServices.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

struct FlowRig {
  // Settings of the boot scene's loader.
  int numlevels = 4;
  float adFreq = 0;
  // Builds the content of level scene n under a staged root (the screens, in screen tests).
  std::function<void(engine::World&, engine::GameObject& root, int n)> levelContent;
  // A level scene whose file cannot be built (0: none), as a broken file on disk.
  int unbuildable = 0;

  GameServices services;
  platform::log::ScopedCapture log;
  engine::World world;
  std::vector<int> loads;  // build indexes in load order

  // Loads the boot scene; the loader starts on the first frame.
  void boot(int levelScenes = 4) {
    std::vector<std::string> build{"boot"};
    for (int n = 1; n <= levelScenes; ++n) build.push_back("level" + std::to_string(n));
    auto& scenes = world.sceneManager();
    scenes.setBuildList(build);
    scenes.setBuilder([this](engine::World& w, const std::string& path) -> std::optional<engine::BuiltScene> {
      if (path == "level" + std::to_string(unbuildable)) {
        platform::log::error("{}: objects: missing", path);
        return std::nullopt;
      }
      auto& root = w.createStaged(path);
      if (path == "boot") {
        auto& loader = root.addComponent<SceneLoadController>();
        loader.numlevels = numlevels;
        loader.AdFreq = adFreq;
      } else if (levelContent) {
        levelContent(w, root, std::stoi(path.substr(5)));
      }
      return engine::BuiltScene{path, {&root}};
    });
    scenes.addLoadedListener([this](const engine::Scene& s) { loads.push_back(s.buildIndex); });
    EXPECT_TRUE(scenes.loadNow(0));
  }

  // Runs frames of `dt` until `duration` more seconds of game time have passed.
  void run(float duration, float dt = 0.1f) { runUntil(world.clock().time + duration, dt); }
  // Runs frames until the clock reads `time` (the first frame reads dt).
  void runUntil(double time, float dt = 0.1f) {
    while (world.clock().time < time - 1e-4) world.frame(dt);
  }
  // The loader starts on the first frame (0.1 s) and loads the level half a second later.
  void firstLevel() { runUntil(0.6); }

  SceneLoadController& loader() { return *SceneLoadController::instance; }
  int activeScene() { return world.sceneManager().activeScene().buildIndex; }

  std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    for (auto& l : log->lines)
      if (l.level == platform::log::Level::Info) out.push_back(l.text);
    return out;
  }
};

struct FlowFixture : ::testing::Test, FlowRig {};

}  // namespace test
