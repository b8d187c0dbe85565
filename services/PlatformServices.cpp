/*
 * Hands out the services of the current run, which is the one installed last or, before any is
 * installed, a static fallback with no services. The service accessors look the run up on every
 * call, log an absence on the first miss and return the null or empty result all the same. Keys
 * and notice flags live in the run beside the services, so a new scope starts with fresh ones.
 */
#include "services/PlatformServices.hpp"

#include "platform/log/Log.hpp"
#include "services/RegisteredKeys.hpp"

namespace services {

struct ScopedPlatformServices::Run {
  PlatformServices services;
  RegisteredKeys keys;
  // Which absences were said in this run.
  bool storeSaid = false;
  bool socialSaid = false;
  bool attributionSaid = false;
  bool folderSaid = false;
};

namespace {

using Run = ScopedPlatformServices::Run;

// Before anything is installed: no services, and a run of its own for what is made then.
Run& unscoped() {
  static Run run;
  return run;
}

Run* installed = nullptr;

Run& current() { return installed ? *installed : unscoped(); }

// True when the service is there; says once per run what its absence means.
bool presentOrSay(bool present, bool& said, const char* absence) {
  if (!present && !said) {
    platform::log::error("{}", absence);
    said = true;
  }
  return present;
}

}  // namespace

const PlatformServices& PlatformServices::current() { return services::current().services; }

ScopedPlatformServices::ScopedPlatformServices(PlatformServices services)
    : run_(std::make_unique<Run>()), previous_(installed) {
  run_->services = std::move(services);
  installed = run_.get();
}

// Scopes must end in the reverse of the order they began: `previous_` is a plain pointer, and its
// run has to outlive this one.
ScopedPlatformServices::~ScopedPlatformServices() { installed = previous_; }

platform::prefs::PreferenceStore* preferenceStore() {
  Run& run = current();
  presentOrSay(run.services.prefs, run.storeSaid, "no preference store is installed: saved values last for this run only");
  return run.services.prefs;
}

platform::social::SocialSdk* socialSdk() {
  Run& run = current();
  presentOrSay(run.services.social, run.socialSaid, "no social SDK is installed: app events are dropped");
  return run.services.social;
}

platform::attribution::AttributionSdk* attributionSdk() {
  Run& run = current();
  presentOrSay(run.services.attribution, run.attributionSaid, "no attribution SDK is installed: attribution events are dropped");
  return run.services.attribution;
}

std::optional<std::filesystem::path> dataFolder() {
  Run& run = current();
  // An empty path counts as absent, hence the negation; the service pointers convert to bool by
  // themselves.
  if (!presentOrSay(!run.services.dataFolder.empty(), run.folderSaid, "no data folder is installed: files are not kept"))
    return std::nullopt;
  return run.services.dataFolder;
}

RegisteredKeys& registeredKeys() { return current().keys; }

}  // namespace services
