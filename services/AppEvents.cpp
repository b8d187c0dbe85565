/*
 * Looks up the social SDK on each call and keeps no queue.
 */
#include "services/AppEvents.hpp"

#include "platform/social/SocialSdk.hpp"
#include "services/PlatformServices.hpp"

namespace services {

void logAppEvent(platform::social::AppEvent event) {
  if (auto* sdk = socialSdk()) sdk->logAppEvent(event);
}

}  // namespace services
