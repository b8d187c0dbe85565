#pragma once
// The real preference store and offline social and attribution SDKs in a temporary data folder, installed for
// the game's components while the fixture lives. App events are read back from the outbox.
// Header-only: only the test programs of the game layer (which link the services module) use it.
#include "platform/attribution/OfflineAttributionSdk.hpp"
#include "platform/outbox/Outbox.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/social/OfflineSocialSdk.hpp"
#include "services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace test {

class GameServices {
public:
  GameServices() { reopenStore(); }

  platform::prefs::PreferenceStore& prefs() { return *prefs_; }
  std::filesystem::path prefsFile() const { return dir_.path() / platform::prefs::PreferenceStore::fileName; }

  // A fresh store object on the same file: what the next launch of the program sees.
  void reopenStore() {
    scope_.reset();
    prefs_.reset();
    prefs_ = std::make_unique<platform::prefs::PreferenceStore>(prefsFile());
    scope_ = std::make_unique<services::ScopedPlatformServices>(services::PlatformServices{prefs_.get(), &social_, &attribution_, dir_.path()});
  }

  // Every app event sent so far: {"name", optional "value", optional "params"}.
  std::vector<nlohmann::json> appEvents() {
    std::vector<nlohmann::json> events;
    for (auto& record : outbox_.records())
      if (record.type == "app_event") events.push_back(record.payload);
    return events;
  }

private:
  TempDir dir_;
  platform::outbox::Outbox outbox_{dir_.path() / platform::outbox::Outbox::fileName};
  std::vector<std::function<void()>> posted_;
  platform::social::OfflineSocialSdk social_{outbox_, [this](std::function<void()> fn) { posted_.push_back(std::move(fn)); },
                                             std::nullopt};
  platform::attribution::OfflineAttributionSdk attribution_{outbox_};
  std::unique_ptr<platform::prefs::PreferenceStore> prefs_;
  std::unique_ptr<services::ScopedPlatformServices> scope_;
};

// {"name": ..., "value": ..., "params": {"Level": n}} as the level loggers send it.
inline nlohmann::json levelEvent(const std::string& name, int level) {
  return {{"name", name}, {"value", static_cast<float>(level)}, {"params", {{"Level", level}}}};
}

}  // namespace test
