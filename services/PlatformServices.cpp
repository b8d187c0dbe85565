#include "services/PlatformServices.hpp"

#include "platform/log/Log.hpp"

namespace services {
namespace {

PlatformServices installed;

// True when the service is there; says once per service what its absence means.
bool presentOrSay(bool present, bool& reported, const char* absence) {
  if (!present && !reported) {
    platform::log::error("{}", absence);
    reported = true;
  }
  return present;
}

}  // namespace

const PlatformServices& PlatformServices::current() { return installed; }

ScopedPlatformServices::ScopedPlatformServices(PlatformServices services) : previous_(installed) {
  installed = services;
}

ScopedPlatformServices::~ScopedPlatformServices() { installed = previous_; }

platform::prefs::PreferenceStore* preferenceStore() {
  static bool reported = false;
  presentOrSay(installed.prefs, reported, "no preference store is installed: saved values last for this run only");
  return installed.prefs;
}

platform::social::SocialSdk* socialSdk() {
  static bool reported = false;
  presentOrSay(installed.social, reported, "no social SDK is installed: app events are dropped");
  return installed.social;
}

platform::attribution::AttributionSdk* attributionSdk() {
  static bool reported = false;
  presentOrSay(installed.attribution, reported, "no attribution SDK is installed: attribution events are dropped");
  return installed.attribution;
}

std::optional<std::filesystem::path> dataFolder() {
  static bool reported = false;
  if (!presentOrSay(!installed.dataFolder.empty(), reported, "no data folder is installed: files are not kept"))
    return std::nullopt;
  return installed.dataFolder;
}

}  // namespace services
