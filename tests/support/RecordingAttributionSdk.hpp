#pragma once
// An attribution SDK for game tests: records every start and every tracked event, also the
// ones tracked before a start (so a test can see that the game does or does not start first).
#include "platform/attribution/AttributionSdk.hpp"

#include <vector>

namespace test {

class RecordingAttributionSdk final : public platform::attribution::AttributionSdk {
public:
  struct Tracked {
    platform::attribution::AttributionEvent event;
    bool afterStart;
  };

  std::vector<platform::attribution::AttributionConfig> starts;
  std::vector<Tracked> tracked;

  void start(const platform::attribution::AttributionConfig& config) override { starts.push_back(config); }
  bool isStarted() const override { return !starts.empty(); }
  void trackEvent(const platform::attribution::AttributionEvent& event) override {
    tracked.push_back({event, isStarted()});
  }
};

}  // namespace test
