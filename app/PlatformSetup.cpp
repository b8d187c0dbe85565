#include "app/PlatformSetup.hpp"

#include "engine/core/World.hpp"

namespace app {

PlatformSetup::PlatformSetup(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> socialProfile)
    : prefs_(dataFolder / platform::prefs::PreferenceStore::fileName),
      outbox_(dataFolder / platform::outbox::Outbox::fileName),
      social_(
          outbox_, [this](std::function<void()> fn) { if (world_) world_->post(std::move(fn)); }, std::move(socialProfile)),
      attribution_(outbox_),
      installed_({&prefs_, &social_, &attribution_, dataFolder}) {}

}  // namespace app
