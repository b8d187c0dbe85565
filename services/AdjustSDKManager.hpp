#pragma once
// Configures and starts the attribution service and sends events to it: plain events by
// token, revenue events, and revenue events with a transaction id that lets the service drop
// a repeated purchase. Two tables of pre-configured events (entries on child objects) are
// fired by identifier or by position. One manager lives across scene loads.
#include "engine/core/Behaviour.hpp"
#include "platform/attribution/AttributionConfig.hpp"
#include "services/AdjustEventTrack.hpp"
#include "services/AdjustEventTracker.hpp"
#include "services/AdjustRevenueTracker.hpp"

#include <optional>
#include <string>
#include <vector>

class AdjustSDKManager : public engine::Behaviour {
  SWARM_COMPONENT(AdjustSDKManager)

  static inline engine::Ref<AdjustSDKManager> Instance;

  std::string appTokenForAndroid;
  bool startManually = true;  // when false, the service starts as soon as the manager exists
  platform::attribution::LogLevel logLevel = platform::attribution::LogLevel::Verbose;
  platform::attribution::Environment environment = platform::attribution::Environment::Sandbox;
  bool eventBuffering = false;
  bool sendInBackground = false;
  bool launchDeferredDeeplink = true;
  float startDelay = 0;  // seconds
  std::vector<engine::Ref<AdjustEventTracker>> listOfAdjustEventTracker;
  std::vector<engine::Ref<AdjustRevenueTracker>> listOfAdjustRevenueTracker;

  void fields(engine::FieldVisitor& v) override;
  void methods(engine::MethodVisitor& v) override;
  void awake() override;

  void Initialization();
  // Starts the SDK with the current settings, again on every call.
  void StartAdjust();

  void TrackAdjustEvent(const std::string& t_EventToken);
  void TrackRevenue(const std::string& t_EventToken, double t_Amount, const std::string& t_Currency);
  // Mind the order: token, amount, transaction id, currency. No id sends the event without one.
  void TrackRevenueWithDeDuplication(const std::string& t_EventToken, double t_Amount,
                                     const std::optional<std::string>& t_TransactionID, const std::string& t_Currency);

  // Identifiers or positions that match no entry send nothing.
  void InvokePreConfigEvent(AdjustEventTrack t_EventUniqueIdentifier);
  void InvokePreConfigEvent(int t_EventIndex);
  // With the entry's own amount, currency and transaction id.
  void InvokePreConfigRevenueEvent(AdjustRevenueEventTrack t_RevenueEventUniqueIdentifier);
  void InvokePreConfigRevenueEvent(int t_RevenueEventIndex);
  // With the caller's values; of the entry only its token is used.
  void InvokePreConfigRevenueEvent(AdjustRevenueEventTrack t_RevenueEventUniqueIdentifier, double t_PurchaseValue,
                                   const std::string& t_Currency, const std::optional<std::string>& t_TransactionId);
  void InvokePreConfigRevenueEvent(int t_RevenueEventIndex, double t_PurchaseValue, const std::string& t_Currency,
                                   const std::optional<std::string>& t_TransactionId);

private:
  bool IsValidPreConfigEvent(int t_PreConfigEventIndex) const;
  bool IsValidPreConfigRevenueEvent(int t_PreConfigRevenueEventIndex) const;
  // -1 when nothing matches; no identifier at all matches nothing.
  int GetPreConfigEventIndexFromUniqueIdentifier(std::optional<std::string_view> t_UniqueIdentifierForEvent) const;
  int GetPreConfigRevenueEventIndexFromUniqueIdentifier(
      std::optional<std::string_view> t_UniqueIdentifierForRevenueEvent) const;

  std::string appToken;
};
