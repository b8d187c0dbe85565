#pragma once
// The service managers' test bench: recording SDKs, a real preference store and a data
// folder in a temporary folder, all installed in the locator, and a log capture.
#include "engine/core/World.hpp"
#include "platform/log/CaptureSink.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "services/PlatformServices.hpp"
#include "tests/support/RecordingAttributionSdk.hpp"
#include "tests/support/RecordingSocialSdk.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

struct ServicesRig : ::testing::Test {
  TempDir data;
  platform::prefs::PreferenceStore prefs{data.path() / platform::prefs::PreferenceStore::fileName};
  RecordingSocialSdk social;
  RecordingAttributionSdk attribution;
  services::ScopedPlatformServices scope{{&prefs, &social, &attribution, data.path()}};
  platform::log::ScopedCapture log;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

  // A component on a fresh object, set up before it wakes, as a scene file would.
  template <class T>
  T& make(const std::string& name, const std::function<void(T&)>& setUp = {}) {
    auto& object = world->createStaged(name);
    T& component = object.addComponent<T>();
    if (setUp) setUp(component);
    world->activate({&object});
    return component;
  }

  void frame() { world->frame(1.0f / 60); }

  std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    for (auto& line : log->lines)
      if (line.level == platform::log::Level::Info) out.push_back(line.text);
    return out;
  }
};

}  // namespace test
