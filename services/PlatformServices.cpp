#include "services/PlatformServices.hpp"

#include "platform/log/Log.hpp"

namespace services {
namespace {

PlatformServices installed;

template <class T>
T* orReport(T* service, bool& reported, const char* missing) {
  if (!service && !reported) {
    platform::log::error("{}", missing);
    reported = true;
  }
  return service;
}

}  // namespace

const PlatformServices& PlatformServices::current() { return installed; }

ScopedPlatformServices::ScopedPlatformServices(PlatformServices services) : previous_(installed) {
  installed = services;
}

ScopedPlatformServices::~ScopedPlatformServices() { installed = previous_; }

platform::prefs::PreferenceStore* preferenceStore() {
  static bool reported = false;
  return orReport(installed.prefs, reported, "no preference store is installed: saved values last for this run only");
}

platform::social::SocialSdk* socialSdk() {
  static bool reported = false;
  return orReport(installed.social, reported, "no social SDK is installed: app events are dropped");
}

}  // namespace services
