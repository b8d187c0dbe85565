/*
 * Turns the component's settings into a start configuration and its calls into attribution events,
 * handed to whatever SDK services::attributionSdk() returns at that moment; with none they are
 * dropped. awake() has to copy the app token before StartAdjust() reads it. A pre-configured event
 * goes from identifier to table position to entry. The positional overloads do the range and
 * empty-slot checks, so the identifier overloads only translate. Both ways of firing a revenue
 * entry end in the positional overload with explicit values, which sends through
 * TrackRevenueWithDeDuplication().
 */
#include "services/AdjustSDKManager.hpp"

#include "engine/core/World.hpp"
#include "platform/attribution/AttributionSdk.hpp"
#include "platform/log/Log.hpp"
#include "services/PlatformServices.hpp"

#include <initializer_list>

namespace {

using platform::attribution::AttributionEvent;

void track(const AttributionEvent& event) {
  if (auto* sdk = services::attributionSdk()) sdk->trackEvent(event);
}

// The entry at a valid position, or null (with a warning) when the scene left the slot empty.
template <class Entry>
Entry* entryAt(const std::vector<engine::Ref<Entry>>& table, int index, const engine::GameObject& owner) {
  // The index is not checked here, so callers must have passed it through validIndex() first; a
  // negative one would become a huge position in the cast.
  Entry* entry = table[static_cast<std::size_t>(index)].live();
  if (!entry) {
    platform::log::warning("{}: {} entry {} is not set; nothing is sent", owner.path(), Entry::kTypeName, index);
    return nullptr;
  }
  return entry;
}

// The first match in table order wins, so a later entry with the same identifier can be reached
// only by position. Slots without a live entry are skipped but still counted: searching {empty,
// "A"} for "A" gives 1, not 0.
template <class Entry>
int findIdentifier(const std::vector<engine::Ref<Entry>>& table, std::optional<std::string_view> identifier) {
  if (!identifier) return -1;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (const Entry* entry = table[i].live(); entry && entry->uniqueIdentifier == *identifier)
      return static_cast<int>(i);
  return -1;
}

template <class Entry>
bool validIndex(const std::vector<engine::Ref<Entry>>& table, int index) {
  // Also turns away the -1 of findIdentifier(), which is how an unmatched identifier ends up
  // sending nothing. With three entries, 0 to 2 pass while -1 and 3 do not.
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

}  // namespace

void AdjustSDKManager::fields(engine::FieldVisitor& v) {
  // Static, so the name lists and the arrays behind them outlive this call.
  static const std::initializer_list<const char*> logLevels{"verbose", "debug", "info", "warn", "error", "assert", "suppress"};
  static const std::initializer_list<const char*> environments{"sandbox", "production"};
  v.field("appTokenForAndroid", appTokenForAndroid);
  v.field("startManually", startManually);
  v.field("logLevel", logLevel, logLevels);
  v.field("environment", environment, environments);
  v.field("eventBuffering", eventBuffering);
  v.field("sendInBackground", sendInBackground);
  v.field("launchDeferredDeeplink", launchDeferredDeeplink);
  v.field("startDelay", startDelay);
  v.field("listOfAdjustEventTracker", listOfAdjustEventTracker);
  v.field("listOfAdjustRevenueTracker", listOfAdjustRevenueTracker);
}

void AdjustSDKManager::methods(engine::MethodVisitor& v) {
  v.method("Initialization", [this] { Initialization(); });
  v.method("StartAdjust", [this] { StartAdjust(); });
}

void AdjustSDKManager::awake() {
  // StartAdjust() reads this copy and not the visited field, so the copy comes before the possible
  // start below. A start before awake() would carry an empty token, and a later change of
  // appTokenForAndroid does not reach this object's starts.
  appToken = appTokenForAndroid;
  if (!Instance.alive()) {
    Instance = this;
    world().sceneManager().dontDestroyOnLoad(gameObject());
  } else {
    // A duplicate gives way, but only at the end of the frame, and still starts the
    // service with its own settings when told to start by itself.
    world().destroy(gameObject());
  }
  if (!startManually) StartAdjust();
}

// A second name for the same start; methods() binds both.
void AdjustSDKManager::Initialization() { StartAdjust(); }

void AdjustSDKManager::StartAdjust() {
  using platform::attribution::LogLevel;
  // Built afresh on each call, so settings changed since the last start are picked up, all but the
  // token fixed in awake(). The third argument is true for the Suppress level alone; the level
  // itself is still set separately.
  platform::attribution::AttributionConfig config(appToken, environment, logLevel == LogLevel::Suppress);
  config.logLevel = logLevel;
  config.sendInBackground = sendInBackground;
  config.eventBuffering = eventBuffering;
  config.launchDeferredDeeplink = launchDeferredDeeplink;
  config.delayStartSeconds = static_cast<double>(startDelay);
  if (auto* sdk = services::attributionSdk()) sdk->start(config);
}

void AdjustSDKManager::TrackAdjustEvent(const std::string& t_EventToken) { track(AttributionEvent(t_EventToken)); }

// Attaches no transaction id, so the service gets nothing to recognise a repeated purchase by.
void AdjustSDKManager::TrackRevenue(const std::string& t_EventToken, double t_Amount, const std::string& t_Currency) {
  AttributionEvent event(t_EventToken);
  event.setRevenue(t_Amount, t_Currency);
  track(event);
}

void AdjustSDKManager::TrackRevenueWithDeDuplication(const std::string& t_EventToken, double t_Amount,
                                                     const std::optional<std::string>& t_TransactionID,
                                                     const std::string& t_Currency) {
  AttributionEvent event(t_EventToken);
  event.setRevenue(t_Amount, t_Currency);
  // Only a missing id is left out, which makes the event the same as one from TrackRevenue(); an
  // id that is present but empty is still set.
  if (t_TransactionID) event.setTransactionId(*t_TransactionID);
  track(event);
}

void AdjustSDKManager::InvokePreConfigEvent(AdjustEventTrack t_EventUniqueIdentifier) {
  // An identifier without an entry arrives as -1 and is dropped by the range check without a log
  // line; only an empty slot within the range is warned about.
  InvokePreConfigEvent(GetPreConfigEventIndexFromUniqueIdentifier(identifierName(t_EventUniqueIdentifier)));
}

void AdjustSDKManager::InvokePreConfigEvent(int t_EventIndex) {
  if (!IsValidPreConfigEvent(t_EventIndex)) return;
  if (auto* entry = entryAt(listOfAdjustEventTracker, t_EventIndex, gameObject()))
    TrackAdjustEvent(entry->eventTokenForAndroid);
}

void AdjustSDKManager::InvokePreConfigRevenueEvent(AdjustRevenueEventTrack t_RevenueEventUniqueIdentifier) {
  InvokePreConfigRevenueEvent(
      GetPreConfigRevenueEventIndexFromUniqueIdentifier(identifierName(t_RevenueEventUniqueIdentifier)));
}

void AdjustSDKManager::InvokePreConfigRevenueEvent(int t_RevenueEventIndex) {
  if (!IsValidPreConfigRevenueEvent(t_RevenueEventIndex)) return;
  auto* entry = entryAt(listOfAdjustRevenueTracker, t_RevenueEventIndex, gameObject());
  if (!entry) return;
  // Copied before Invoke() runs the target's code, which may alter or remove the entry; a
  // reference to its currency could then dangle. The amount and currency sent are those from
  // before the callback, while the token is read after it.
  const double amount = entry->purchaseValue;
  const std::string currency = entry->currency;
  InvokePreConfigRevenueEvent(t_RevenueEventIndex, amount, currency, entry->GetTransactionId.Invoke());
}

void AdjustSDKManager::InvokePreConfigRevenueEvent(AdjustRevenueEventTrack t_RevenueEventUniqueIdentifier,
                                                   double t_PurchaseValue, const std::string& t_Currency,
                                                   const std::optional<std::string>& t_TransactionId) {
  // The entry's own id callback is not invoked on this path; the caller's id, or its absence, is
  // what counts.
  InvokePreConfigRevenueEvent(
      GetPreConfigRevenueEventIndexFromUniqueIdentifier(identifierName(t_RevenueEventUniqueIdentifier)),
      t_PurchaseValue, t_Currency, t_TransactionId);
}

void AdjustSDKManager::InvokePreConfigRevenueEvent(int t_RevenueEventIndex, double t_PurchaseValue,
                                                   const std::string& t_Currency,
                                                   const std::optional<std::string>& t_TransactionId) {
  // Needed even when the shorter overload has just checked the same index: if the callback shrank
  // the table from three entries to two, index 2 ends here instead of reading past the end.
  if (!IsValidPreConfigRevenueEvent(t_RevenueEventIndex)) return;
  // The entry is looked up again: the id callback may have changed the table.
  if (auto* entry = entryAt(listOfAdjustRevenueTracker, t_RevenueEventIndex, gameObject()))
    TrackRevenueWithDeDuplication(entry->eventTokenForAndroid, t_PurchaseValue, t_TransactionId, t_Currency);
}

bool AdjustSDKManager::IsValidPreConfigEvent(int t_PreConfigEventIndex) const {
  return validIndex(listOfAdjustEventTracker, t_PreConfigEventIndex);
}

bool AdjustSDKManager::IsValidPreConfigRevenueEvent(int t_PreConfigRevenueEventIndex) const {
  return validIndex(listOfAdjustRevenueTracker, t_PreConfigRevenueEventIndex);
}

int AdjustSDKManager::GetPreConfigEventIndexFromUniqueIdentifier(
    std::optional<std::string_view> t_UniqueIdentifierForEvent) const {
  return findIdentifier(listOfAdjustEventTracker, t_UniqueIdentifierForEvent);
}

int AdjustSDKManager::GetPreConfigRevenueEventIndexFromUniqueIdentifier(
    std::optional<std::string_view> t_UniqueIdentifierForRevenueEvent) const {
  return findIdentifier(listOfAdjustRevenueTracker, t_UniqueIdentifierForRevenueEvent);
}
