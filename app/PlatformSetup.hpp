#pragma once
// The platform services of one run, in the data folder: the preference store, the outbox and
// the offline social SDK, installed for the game's components while this object lives.
#include "platform/outbox/Outbox.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/social/OfflineSocialSdk.hpp"
#include "services/PlatformServices.hpp"

#include <filesystem>
#include <optional>

namespace engine {
class World;
}

namespace app {

class PlatformSetup {
public:
  PlatformSetup(const std::filesystem::path& dataFolder, engine::World& world,
                std::optional<std::filesystem::path> socialProfile);

  platform::outbox::Outbox& outbox() { return outbox_; }

private:
  platform::prefs::PreferenceStore prefs_;
  platform::outbox::Outbox outbox_;
  platform::social::OfflineSocialSdk social_;
  services::ScopedPlatformServices installed_;
};

}  // namespace app
