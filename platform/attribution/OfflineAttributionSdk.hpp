#pragma once
// The attribution SDK without a network: the start and every tracked event go to the outbox.
// Events are refused (with an error line) before start, without a token, or with a revenue
// that is not a finite amount in a named currency. A second start keeps the first
// configuration, as a running session cannot be reconfigured.
#include "platform/attribution/AttributionSdk.hpp"
#include "platform/outbox/Outbox.hpp"

#include <optional>

namespace platform::attribution {

class OfflineAttributionSdk final : public AttributionSdk {
public:
  explicit OfflineAttributionSdk(outbox::Outbox& outbox) : outbox_(outbox) {}

  void start(const AttributionConfig& config) override;
  bool isStarted() const override { return config_.has_value(); }
  void trackEvent(const AttributionEvent& event) override;

private:
  outbox::Outbox& outbox_;
  std::optional<AttributionConfig> config_;
};

}  // namespace platform::attribution
