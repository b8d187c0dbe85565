/*
 * Checks configurations and events and writes those that pass to the outbox as named JSON records.
 * start stores the configuration, and its presence is the started flag that trackEvent and
 * isStarted test, so a start must succeed before any event is recorded. A refused call leaves a
 * log line and no record, and returns nothing to the caller.
 */
#include "platform/attribution/OfflineAttributionSdk.hpp"

#include "platform/log/Log.hpp"

#include <cmath>

namespace platform::attribution {

void OfflineAttributionSdk::start(const AttributionConfig& config) {
  // Tested before the new configuration is looked at, so a second start gets this warning even if
  // its token is empty.
  if (config_) {
    log::warning("attribution: already started; the new configuration is ignored");
    return;
  }
  if (config.appToken.empty()) {
    log::error("attribution: not started: the app token is empty");
    return;
  }
  // Both tests are needed: NaN < 0 is false and infinity is not negative, so the sign test alone
  // would let them through. Zero is accepted.
  if (!std::isfinite(config.delayStartSeconds) || config.delayStartSeconds < 0) {
    log::error("attribution: not started: the start delay {} is not a duration", config.delayStartSeconds);
    return;
  }
  config_ = config;
  outbox_.record("attribution_start", {{"app_token", config.appToken},
                                       {"environment", environmentName(config.environment)},
                                       {"log_level", logLevelName(config.effectiveLogLevel())},
                                       {"send_in_background", config.sendInBackground},
                                       {"event_buffering", config.eventBuffering},
                                       {"launch_deferred_deeplink", config.launchDeferredDeeplink},
                                       {"delay_start", config.delayStartSeconds}});
}

void OfflineAttributionSdk::trackEvent(const AttributionEvent& event) {
  auto refuse = [&](std::string_view why) {
    log::error("attribution: event \"{}\" not tracked: {}", event.token(), why);
  };
  if (!config_) return refuse("the SDK is not started");
  if (event.token().empty()) return refuse("the event token is empty");
  const auto& revenue = event.revenue();
  // JSON has no form for NaN or infinity, so such an amount could not be recorded as a number.
  // Zero and negative amounts pass.
  if (revenue && !std::isfinite(revenue->amount)) return refuse("the revenue is not a number");
  if (revenue && revenue->currency.empty()) return refuse("a revenue needs a currency");

  nlohmann::json payload = {{"token", event.token()}};
  if (revenue) {
    payload["revenue"] = revenue->amount;
    payload["currency"] = revenue->currency;
  }
  // Optional parts are left out when not set, so a record has no null or empty entries for them.
  if (event.transactionId()) payload["transaction_id"] = *event.transactionId();
  if (!event.callbackParameters().empty()) payload["callback_params"] = event.callbackParameters();
  if (!event.partnerParameters().empty()) payload["partner_params"] = event.partnerParameters();
  outbox_.record("attribution_event", std::move(payload));
}

}  // namespace platform::attribution
