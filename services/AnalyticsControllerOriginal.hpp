#pragma once
// Level progress as app events of the social network's analytics. The level loader calls the
// static operations with the level number (level index + 1); they work with or without a live
// logger component. The component itself only keeps one logger alive across scene loads.
#include "engine/core/Behaviour.hpp"

#include <string>

class AnalyticsControllerOriginal : public engine::Behaviour {
  SWARM_COMPONENT(AnalyticsControllerOriginal)

  static void LogEvent_LevelStarted(int levelNo);
  static void LogEvent_LevelCompleted(int levelNo);
  static void LogEvent_LevelFailed(int levelNo);
  static void LogEvent_LevelRestarted(int levelNo);

  // The live logger, if any (for tests and the inspector).
  static AnalyticsControllerOriginal* live() { return instance.live(); }

  void awake() override;

private:
  static void logLevelEvent(std::string name, int levelNo);

  static inline engine::Ref<AnalyticsControllerOriginal> instance;
};
