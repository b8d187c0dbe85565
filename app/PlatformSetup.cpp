/*
 * Decides once, at construction, whether this run saves, and builds the platform services to
 * match. The folder lock comes first, then the decision, then the stores, on disk or in memory,
 * and last the SDKs that write to the outbox.
 */
#include "app/PlatformSetup.hpp"

#include "engine/core/World.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/log/Log.hpp"
#include "platform/social/KeptLogin.hpp"

namespace app {
namespace {

bool canSave(const std::filesystem::path& dataFolder, const platform::files::FolderLock& lock, const std::string& lockError) {
  using State = platform::files::FolderLock::State;
  // No warning here, because the caller learns of this through folderInUse() and ends the run with
  // its own message.
  if (lock.state() == State::InUse) return false;
  std::string error;
  if (!platform::files::folderWritable(dataFolder, error)) {
    platform::log::warning("the data folder {} cannot be written ({}): the game plays, but progress is not saved",
                           dataFolder.string(), error);
    return false;
  }
  // A folder that cannot be locked is still saved to, with only a warning. Just a folder in use or
  // not writable turns saving off.
  if (lock.state() == State::Unavailable)
    platform::log::warning("the data folder {} cannot be locked ({}); another copy of the game on it would undo its progress",
                           dataFolder.string(), lockError);
  return true;
}

std::filesystem::path store(const std::filesystem::path& dataFolder, const char* name, bool saving) {
  return saving ? dataFolder / name : std::filesystem::path(platform::sqlite::Database::inMemory);
}

// A run that keeps nothing neither restores nor keeps a login.
std::optional<std::filesystem::path> keptLogin(const std::filesystem::path& dataFolder, bool saving) {
  if (!saving) return std::nullopt;
  return dataFolder / platform::social::keptLoginFileName;
}

}  // namespace

// Members are initialised in the order the class declares them, and these depend on it: lockError_
// must exist before lock_ fills it, and saving_ must be set before the stores choose their paths.
// With keep false the lock is still taken, but canSave is not called, so its warnings do not
// appear. The social SDK's callback reads world_ when it runs, so deliverTo may come later.
PlatformSetup::PlatformSetup(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> socialProfile,
                             bool keep)
    : lock_(dataFolder, lockError_),
      saving_(keep && canSave(dataFolder, lock_, lockError_)),
      prefs_(store(dataFolder, platform::prefs::PreferenceStore::fileName, saving_)),
      outbox_(store(dataFolder, platform::outbox::Outbox::fileName, saving_)),
      social_(
          outbox_, [this](std::function<void()> fn) { if (world_) world_->post(std::move(fn)); }, std::move(socialProfile),
          keptLogin(dataFolder, saving_)),
      attribution_(outbox_),
      installed_({&prefs_, &social_, &attribution_, dataFolder}) {}

}  // namespace app
