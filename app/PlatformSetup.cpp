#include "app/PlatformSetup.hpp"

#include "engine/core/World.hpp"
#include "platform/files/DataFolder.hpp"
#include "platform/log/Log.hpp"

namespace app {
namespace {

bool canSave(const std::filesystem::path& dataFolder) {
  std::string error;
  if (platform::files::folderWritable(dataFolder, error)) return true;
  platform::log::warning("the data folder {} cannot be written ({}): the game plays, but progress is not saved",
                         dataFolder.string(), error);
  return false;
}

std::filesystem::path store(const std::filesystem::path& dataFolder, const char* name, bool saving) {
  return saving ? dataFolder / name : std::filesystem::path(platform::sqlite::Database::inMemory);
}

}  // namespace

PlatformSetup::PlatformSetup(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> socialProfile,
                             bool keep)
    : saving_(keep && canSave(dataFolder)),
      prefs_(store(dataFolder, platform::prefs::PreferenceStore::fileName, saving_)),
      outbox_(store(dataFolder, platform::outbox::Outbox::fileName, saving_)),
      social_(
          outbox_, [this](std::function<void()> fn) { if (world_) world_->post(std::move(fn)); }, std::move(socialProfile)),
      attribution_(outbox_),
      installed_({&prefs_, &social_, &attribution_, dataFolder}) {}

}  // namespace app
