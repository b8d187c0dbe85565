#include "services/FacebookAnalyticsManager.hpp"

#include "engine/core/World.hpp"
#include "services/AppEvents.hpp"

namespace com::quorvale::SDK {

void FacebookAnalyticsManager::FBALevelStart(int t_CurrentLevel) {
  services::logAppEvent({"Level Start", static_cast<float>(t_CurrentLevel), std::nullopt});
}

void FacebookAnalyticsManager::FBALevelComplete(int t_CurrentLevel) {
  services::logAppEvent({"Level Achieved", static_cast<float>(t_CurrentLevel), std::nullopt});
}

void FacebookAnalyticsManager::FBRewardedVideoAd(const std::string& t_AdType) {
  services::logAppEvent({"RewardedVideoAd_" + t_AdType, 1.0f, std::nullopt});
}

void FacebookAnalyticsManager::awake() {
  if (FacebookAnalyticsManager* live = Instance.get(); live && !live->destroyed()) {
    world().destroy(gameObject());
    return;
  }
  Instance = this;
  world().sceneManager().dontDestroyOnLoad(gameObject());
}

}  // namespace com::quorvale::SDK
