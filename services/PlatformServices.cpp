#include "services/PlatformServices.hpp"

#include "platform/log/Log.hpp"

namespace services {
namespace {

PlatformServices installed;

}  // namespace

const PlatformServices& PlatformServices::current() { return installed; }

ScopedPlatformServices::ScopedPlatformServices(PlatformServices services) : previous_(installed) {
  installed = services;
}

ScopedPlatformServices::~ScopedPlatformServices() { installed = previous_; }

platform::prefs::PreferenceStore* preferenceStore() {
  static bool reported = false;
  if (!installed.prefs && !reported) {
    platform::log::error("no preference store is installed: saved values last for this run only");
    reported = true;
  }
  return installed.prefs;
}

platform::social::SocialSdk* socialSdk() {
  static bool reported = false;
  if (!installed.social && !reported) {
    platform::log::error("no social SDK is installed: app events are dropped");
    reported = true;
  }
  return installed.social;
}

platform::attribution::AttributionSdk* attributionSdk() {
  static bool reported = false;
  if (!installed.attribution && !reported) {
    platform::log::error("no attribution SDK is installed: attribution events are dropped");
    reported = true;
  }
  return installed.attribution;
}

std::optional<std::filesystem::path> dataFolder() {
  static bool reported = false;
  if (installed.dataFolder.empty()) {
    if (!reported) platform::log::error("no data folder is installed: files are not kept");
    reported = true;
    return std::nullopt;
  }
  return installed.dataFolder;
}

}  // namespace services
