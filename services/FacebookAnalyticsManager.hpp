#pragma once
// A second level logger with instance operations, for binding to scene events. Its events carry
// no parameters and its completion event is named differently from the level loader's.
#include "engine/core/Behaviour.hpp"

#include <string>

namespace com::quorvale::SDK {

class FacebookAnalyticsManager : public engine::Behaviour {
  SWARM_COMPONENT(FacebookAnalyticsManager)

  static inline engine::Ref<FacebookAnalyticsManager> Instance;

  void FBALevelStart(int t_CurrentLevel);
  void FBALevelComplete(int t_CurrentLevel);
  void FBRewardedVideoAd(const std::string& t_AdType);

  void methods(engine::MethodVisitor& v) override;
  void awake() override;
};

}  // namespace com::quorvale::SDK
