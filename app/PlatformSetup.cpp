#include "app/PlatformSetup.hpp"

#include "engine/core/World.hpp"

namespace app {

PlatformSetup::PlatformSetup(const std::filesystem::path& dataFolder, engine::World& world,
                             std::optional<std::filesystem::path> socialProfile)
    : prefs_(dataFolder / platform::prefs::PreferenceStore::fileName),
      outbox_(dataFolder / platform::outbox::Outbox::fileName),
      social_(outbox_, [&world](std::function<void()> fn) { world.post(std::move(fn)); }, std::move(socialProfile)),
      installed_({&prefs_, &social_}) {}

}  // namespace app
