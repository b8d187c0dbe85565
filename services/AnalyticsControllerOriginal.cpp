#include "services/AnalyticsControllerOriginal.hpp"

#include "engine/core/World.hpp"
#include "services/AppEvents.hpp"

void AnalyticsControllerOriginal::LogEvent_LevelStarted(int levelNo) { logLevelEvent("Level Start", levelNo); }
void AnalyticsControllerOriginal::LogEvent_LevelCompleted(int levelNo) { logLevelEvent("Achieved Level", levelNo); }
void AnalyticsControllerOriginal::LogEvent_LevelFailed(int levelNo) { logLevelEvent("Failed Level", levelNo); }
void AnalyticsControllerOriginal::LogEvent_LevelRestarted(int levelNo) { logLevelEvent("Restarted Level", levelNo); }

void AnalyticsControllerOriginal::logLevelEvent(std::string name, int levelNo) {
  // The service sums the float value; the "Level" parameter keeps the exact integer.
  platform::social::Params params{{"Level", static_cast<std::int32_t>(levelNo)}};
  services::logAppEvent({std::move(name), static_cast<float>(levelNo), std::move(params)});
}

void AnalyticsControllerOriginal::awake() {
  AnalyticsControllerOriginal* live = instance.live();
  if (!live) {
    instance = this;
    world().sceneManager().dontDestroyOnLoad(gameObject());
    return;
  }
  // A second logger on another object gives way at once and leaves its object alone; one on
  // the live logger's own object is left in place (it is simply not the instance).
  if (&live->gameObject() != &gameObject()) world().destroy(*this);
}
