#pragma once
// The platform services of one run, in the data folder: the preference store, the outbox, the
// offline social and attribution SDKs, installed for the game's components while this lives.
// Made before the world and kept after it, so that nothing the world destroys finds them gone.
// A data folder that cannot be written is said once; the game then plays with stores that
// last for the run, as it does when asked to keep nothing.
#include "platform/attribution/OfflineAttributionSdk.hpp"
#include "platform/files/FolderLock.hpp"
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
  PlatformSetup(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> socialProfile,
                bool keep = true);

  // SDK results run at the start of this world's next frame (dropped while there is none).
  void deliverTo(engine::World* world) { world_ = world; }
  platform::outbox::Outbox& outbox() { return outbox_; }
  bool saving() const { return saving_; }
  // Progress and outbox writes that failed so far.
  int failedSaves() const { return prefs_.failedWrites() + outbox_.failedWrites(); }
  // Another copy of the game holds the data folder; this one must not play on it.
  bool folderInUse() const { return lock_.state() == platform::files::FolderLock::State::InUse; }

private:
  engine::World* world_ = nullptr;
  std::string lockError_;
  platform::files::FolderLock lock_;
  bool saving_;
  platform::prefs::PreferenceStore prefs_;
  platform::outbox::Outbox outbox_;
  platform::social::OfflineSocialSdk social_;
  platform::attribution::OfflineAttributionSdk attribution_;
  services::ScopedPlatformServices installed_;
};

}  // namespace app
