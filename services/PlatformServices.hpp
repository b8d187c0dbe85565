#pragma once
// The platform services the game's components reach: the preference store, the social and
// attribution SDKs and the application data folder.
// The app installs them at start-up; tests install their own around each case. Each installed
// set is a run of its own: its own lists of registered keys, its own notices. A missing
// service is allowed (values then last for the run only, app events are dropped) and is
// said once per run in the log, so a half-wired program still plays.
namespace platform::prefs {
class PreferenceStore;
}
namespace platform::social {
class SocialSdk;
}
namespace platform::attribution {
class AttributionSdk;
}

#include <filesystem>
#include <memory>
#include <optional>

namespace services {

class RegisteredKeys;

struct PlatformServices {
  platform::prefs::PreferenceStore* prefs = nullptr;
  platform::social::SocialSdk* social = nullptr;
  platform::attribution::AttributionSdk* attribution = nullptr;
  std::filesystem::path dataFolder;  // empty: none (nothing is written to disk)

  static const PlatformServices& current();
};

// Installs a set of services, as a new run, for its lifetime and puts the previous run back afterwards.
class ScopedPlatformServices {
public:
  explicit ScopedPlatformServices(PlatformServices services);
  ~ScopedPlatformServices();
  ScopedPlatformServices(const ScopedPlatformServices&) = delete;
  ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

  struct Run;

private:
  std::unique_ptr<Run> run_;
  Run* previous_;
};

// The installed store, or null after saying once that values are kept in memory only.
platform::prefs::PreferenceStore* preferenceStore();
// The installed social SDK, or null after saying once that app events are dropped.
platform::social::SocialSdk* socialSdk();
// The installed attribution SDK, or null after saying once that attribution is off.
platform::attribution::AttributionSdk* attributionSdk();
// The installed data folder, or nullopt after saying once that files are not kept.
std::optional<std::filesystem::path> dataFolder();
// The keys this run's persistent values registered.
RegisteredKeys& registeredKeys();

}  // namespace services
