#pragma once
// Hands one app event to the installed social SDK (dropped when none is installed).
#include "platform/social/SocialTypes.hpp"

namespace services {

void logAppEvent(platform::social::AppEvent event);

}  // namespace services
