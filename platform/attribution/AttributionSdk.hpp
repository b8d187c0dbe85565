#pragma once
// The attribution SDK as the game uses it. Nothing is read back: the SDK sends in its own time.
#include "platform/attribution/AttributionConfig.hpp"
#include "platform/attribution/AttributionEvent.hpp"

namespace platform::attribution {

class AttributionSdk {
public:
  virtual ~AttributionSdk() = default;
  virtual void start(const AttributionConfig& config) = 0;
  virtual bool isStarted() const = 0;
  virtual void trackEvent(const AttributionEvent& event) = 0;
};

}  // namespace platform::attribution
