/*
 * Sends level and rewarded-ad events through services::logAppEvent(), with the level number as the
 * event's value, and keeps the first manager alive across scene loads.
 */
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
  // The ad type becomes part of the event name, so each type counts as its own event: "Coins"
  // gives "RewardedVideoAd_Coins" with the value 1.
  services::logAppEvent({"RewardedVideoAd_" + t_AdType, 1.0f, std::nullopt});
}

void FacebookAnalyticsManager::methods(engine::MethodVisitor& v) {
  v.method("FBALevelStart", [this](int level) { FBALevelStart(level); });
  v.method("FBALevelComplete", [this](int level) { FBALevelComplete(level); });
  v.method("FBRewardedVideoAd", [this](const std::string& type) { FBRewardedVideoAd(type); });
}

void FacebookAnalyticsManager::awake() {
  if (Instance.alive()) {
    // Returns before Instance is assigned, so the first manager stays the registered one.
    world().destroy(gameObject());
    return;
  }
  Instance = this;
  world().sceneManager().dontDestroyOnLoad(gameObject());
}

}  // namespace com::quorvale::SDK
