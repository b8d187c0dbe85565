// The attribution manager: how it starts the service, what each kind of event carries, and
// which pre-configured entry an identifier or a position fires.
#include "engine/assets/SceneLoader.hpp"
#include "services/AdjustSDKManager.hpp"
#include "services/Registration.hpp"
#include "tests/services/ServicesRig.hpp"

#include <cmath>

using platform::attribution::Environment;
using platform::attribution::LogLevel;

namespace {

// Hands out "tx-1", "tx-2", ... from its "NextId" method and counts the calls.
class Ledger final : public TransactionIdSource {
  SWARM_COMPONENT(Ledger)
  int calls = 0;
  // Other method names return no id and leave the count alone, so calls counts ids handed out. The
  // count rises before it is used, which makes the first id "tx-1".
  std::optional<std::string> transactionId(std::string_view method) override {
    if (method != "NextId") return std::nullopt;
    return "tx-" + std::to_string(++calls);
  }
};

struct Attribution : test::ServicesRig {
  // Instance is static and outlives a test. Without the reset, the next test's manager could be
  // taken for a duplicate of this one's.
  void TearDown() override { AdjustSDKManager::Instance = nullptr; }

  // A manager whose tables hold an entry per identifier, on child objects, in this order.
  AdjustSDKManager& withTables(std::vector<std::string> events, std::vector<std::string> revenues) {
    // The callback runs before the manager starts up, so the tables are complete by the time it
    // could use them.
    return make<AdjustSDKManager>("Adjust", [&](AdjustSDKManager& m) {
      for (std::size_t i = 0; i < events.size(); ++i) {
        // Entries sit on staged children of the manager, and the manager's list refers to them.
        // List order is what positions refer to: entry 1 has token "ev1".
        auto& entry = world->createStaged("event", &m.transform()).addComponent<AdjustEventTracker>();
        entry.uniqueIdentifier = events[i];
        entry.eventTokenForAndroid = "ev" + std::to_string(i);
        m.listOfAdjustEventTracker.emplace_back(entry);
      }
      for (std::size_t i = 0; i < revenues.size(); ++i) {
        auto& entry = world->createStaged("revenue", &m.transform()).addComponent<AdjustRevenueTracker>();
        entry.uniqueIdentifier = revenues[i];
        entry.eventTokenForAndroid = "rev" + std::to_string(i);
        entry.currency = "EUR" + std::to_string(i);
        // Token, currency and price all follow the position, so a test can tell which entry was
        // used: position 1 gives "rev1", "EUR1" and 1.99.
        entry.purchaseValue = 0.99 + static_cast<double>(i);
        m.listOfAdjustRevenueTracker.emplace_back(entry);
      }
    });
  }

  // Gives the tokens in the order they were sent, so a comparison checks both the choice and the
  // count of events.
  std::vector<std::string> sentTokens() const {
    std::vector<std::string> out;
    for (auto& t : attribution.tracked) out.push_back(t.event.token());
    return out;
  }
};

TEST_F(Attribution, DefaultsStartNothingUntilInitialization) {
  // Sets just the token. That nothing starts here shows that waiting for a manual start is the
  // default, and the config checked below shows the other defaults.
  auto& manager = make<AdjustSDKManager>("Adjust", [](AdjustSDKManager& m) { m.appTokenForAndroid = "app-token"; });
  EXPECT_TRUE(attribution.starts.empty());
  EXPECT_EQ(AdjustSDKManager::Instance.get(), &manager);
  EXPECT_TRUE(manager.gameObject().keptAcrossLoads());

  manager.Initialization();
  ASSERT_EQ(attribution.starts.size(), 1u);
  const auto& config = attribution.starts[0];
  EXPECT_EQ(config.appToken, "app-token");
  EXPECT_EQ(config.environment, Environment::Sandbox);
  EXPECT_EQ(config.logLevel, LogLevel::Verbose);
  EXPECT_FALSE(config.allowSuppressLogLevel);
  EXPECT_FALSE(config.eventBuffering);
  EXPECT_FALSE(config.sendInBackground);
  EXPECT_TRUE(config.launchDeferredDeeplink);
  EXPECT_EQ(config.delayStartSeconds, 0.0);

  manager.StartAdjust();  // each call starts again with the current settings
  EXPECT_EQ(attribution.starts.size(), 2u);
}

TEST_F(Attribution, StartsAtOnceWithItsSettingsWhenNotStartedManually) {
  make<AdjustSDKManager>("Adjust", [](AdjustSDKManager& m) {
    m.appTokenForAndroid = "tok";
    // With this off, the manager starts as it comes alive, so the settings around it must already
    // be in place; no start call follows.
    m.startManually = false;
    m.environment = Environment::Production;
    m.logLevel = LogLevel::Warn;
    m.eventBuffering = true;
    m.sendInBackground = true;
    m.launchDeferredDeeplink = false;
    m.startDelay = 1.5f;
  });
  ASSERT_EQ(attribution.starts.size(), 1u);
  const auto& config = attribution.starts[0];
  EXPECT_EQ(config.appToken, "tok");
  EXPECT_EQ(config.environment, Environment::Production);
  EXPECT_EQ(config.logLevel, LogLevel::Warn);
  EXPECT_TRUE(config.eventBuffering);
  EXPECT_TRUE(config.sendInBackground);
  EXPECT_FALSE(config.launchDeferredDeeplink);
  // Widening the float 1.5f to a double is exact, so the delay can be compared without a
  // tolerance.
  EXPECT_EQ(config.delayStartSeconds, 1.5);
}

TEST_F(Attribution, OnlyTheSuppressLevelAllowsSuppressing) {
  for (LogLevel level : {LogLevel::Verbose, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error,
                         LogLevel::Assert, LogLevel::Suppress}) {
    // Clearing the record makes starts[0] this pass's start and lets the size check expect one.
    attribution.starts.clear();
    // Managers from earlier passes are still in the world. Forgetting the instance keeps the new
    // one from being a duplicate that gives way.
    AdjustSDKManager::Instance = nullptr;
    make<AdjustSDKManager>("Adjust", [&](AdjustSDKManager& m) { m.logLevel = level; }).StartAdjust();
    ASSERT_EQ(attribution.starts.size(), 1u);
    EXPECT_EQ(attribution.starts[0].allowSuppressLogLevel, level == LogLevel::Suppress)
        << platform::attribution::logLevelName(level);
    EXPECT_EQ(attribution.starts[0].logLevel, level);
  }
}

TEST_F(Attribution, EachEventKindCarriesItsRevenueAndTransactionId) {
  auto& m = make<AdjustSDKManager>("Adjust");
  m.TrackAdjustEvent("plain");
  m.TrackRevenue("paid", 4.99, "EUR");
  // The double sum is 0.30000000000000004, not 0.3, so an amount passed through a float or rounded
  // to cents would fail the exact comparison.
  m.TrackRevenueWithDeDuplication("dedup", 0.1 + 0.2, "order-7", "USD");
  // A missing id does not hold back the event: the revenue is sent and its id stays empty.
  m.TrackRevenueWithDeDuplication("no-id", 2, std::nullopt, "GBP");

  struct Expected {
    const char* token;
    // An empty amount means the event must carry no revenue at all; the currency in such a row is
    // not compared.
    std::optional<double> amount;
    const char* currency;
    std::optional<std::string> id;
  };
  const Expected expected[] = {{"plain", std::nullopt, "", std::nullopt},
                               {"paid", 4.99, "EUR", std::nullopt},
                               {"dedup", 0.1 + 0.2, "USD", "order-7"},
                               {"no-id", 2.0, "GBP", std::nullopt}};
  ASSERT_EQ(attribution.tracked.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& event = attribution.tracked[i].event;
    SCOPED_TRACE(expected[i].token);
    EXPECT_EQ(event.token(), expected[i].token);
    // Both sides must agree on having revenue before either is dereferenced below.
    ASSERT_EQ(event.revenue().has_value(), expected[i].amount.has_value());
    if (event.revenue()) {
      EXPECT_EQ(event.revenue()->amount, *expected[i].amount) << "amounts keep all 64 bits";
      EXPECT_EQ(event.revenue()->currency, expected[i].currency);
    }
    EXPECT_EQ(event.transactionId(), expected[i].id);
  }
}

TEST_F(Attribution, EventIdentifiersPickTheFirstExactMatchAndBadPositionsSendNothing) {
  // Positions 1 and 2 both match, and the first wins, so "ev1" is sent once. Position 3 differs in
  // case and is reachable by number alone.
  auto& m = withTables({"other", "test_event", "test_event", "Test_Event"}, {});
  m.InvokePreConfigEvent(AdjustEventTrack::test_event);
  EXPECT_EQ(sentTokens(), (std::vector<std::string>{"ev1"}));

  struct Case {
    int index;
    std::vector<std::string> sent;
  };
  // With four entries the valid positions are 0 to 3. The rows try both ends, one step past each,
  // and one far beyond; a bad position sends nothing.
  for (const Case& c : {Case{-1, {}}, Case{4, {}}, Case{1000, {}}, Case{0, {"ev0"}}, Case{3, {"ev3"}}}) {
    attribution.tracked.clear();
    m.InvokePreConfigEvent(c.index);
    EXPECT_EQ(sentTokens(), c.sent) << "index " << c.index;
  }

  attribution.tracked.clear();
  // Called on the returned manager and not through Instance, which still names the first one. A
  // trailing space or another case is enough to miss.
  withTables({"Test_Event", "test_event "}, {}).InvokePreConfigEvent(AdjustEventTrack::test_event);
  EXPECT_TRUE(attribution.tracked.empty()) << "case and spaces matter";
}

TEST_F(Attribution, ValuesOutsideTheIdentifierListMatchNoEntry) {
  // Entries left at the default empty identifier, which no listed name has.
  auto& m = withTables({""}, {""});
  // The casts matter: an enum value looks up an entry by identifier, while a plain int selects the
  // overload that takes a position.
  m.InvokePreConfigEvent(static_cast<AdjustEventTrack>(1));
  m.InvokePreConfigRevenueEvent(static_cast<AdjustRevenueEventTrack>(3));
  m.InvokePreConfigRevenueEvent(static_cast<AdjustRevenueEventTrack>(-1), 1, "EUR", std::string("x"));
  EXPECT_TRUE(attribution.tracked.empty());
}

TEST_F(Attribution, RevenueEntriesSendTheirOwnValuesAndCallTheirIdCallbackOnce) {
  auto& m = withTables({}, {"PREMIUM_USER", "GOLD_USER"});
  auto& ledger = world->createObject("Shop").addComponent<Ledger>();
  // Only the second entry gets a callback, so the first can show what is sent without one.
  m.listOfAdjustRevenueTracker[1]->GetTransactionId = {ledger, "NextId"};

  // The enum finds the entry by its identifier at position 1. Its price, currency and token are
  // sent, and its callback supplies the id.
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::GOLD_USER);
  ASSERT_EQ(attribution.tracked.size(), 1u);
  const auto& gold = attribution.tracked[0].event;
  EXPECT_EQ(gold.token(), "rev1");
  EXPECT_EQ(gold.revenue()->amount, 1.99);
  EXPECT_EQ(gold.revenue()->currency, "EUR1");
  EXPECT_EQ(gold.transactionId(), "tx-1");
  EXPECT_EQ(ledger.calls, 1);

  // The caller's values: only the entry's token is used, and its callback is left alone.
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::GOLD_USER, 4.99, "JPY", std::string("mine"));
  ASSERT_EQ(attribution.tracked.size(), 2u);
  const auto& explicitGold = attribution.tracked[1].event;
  EXPECT_EQ(explicitGold.token(), "rev1");
  EXPECT_EQ(explicitGold.revenue()->amount, 4.99);
  EXPECT_EQ(explicitGold.revenue()->currency, "JPY");
  EXPECT_EQ(explicitGold.transactionId(), "mine");
  // Still one call: the id the caller passed was used, so no number was consumed from the source.
  EXPECT_EQ(ledger.calls, 1);

  // No callback target: sent without an id.
  m.InvokePreConfigRevenueEvent(0);
  // Position 0 is a valid index, not a sign of "none"; it sends the first entry.
  ASSERT_EQ(attribution.tracked.size(), 3u);
  EXPECT_EQ(attribution.tracked[2].event.token(), "rev0");
  EXPECT_FALSE(attribution.tracked[2].event.transactionId());

  // Nothing matches: nothing is sent and no callback runs.
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::SILVER_USER);
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::SILVER_USER, 1, "EUR", std::nullopt);
  // One past the end of the two entries. It must be rejected before an entry or its callback is
  // touched.
  m.InvokePreConfigRevenueEvent(2);
  m.InvokePreConfigRevenueEvent(-1, 1, "EUR", std::string("x"));
  EXPECT_EQ(attribution.tracked.size(), 3u);
  EXPECT_EQ(ledger.calls, 1);
}

TEST_F(Attribution, AnUnknownIdMethodSendsNoIdAndSaysSo) {
  auto& m = withTables({}, {"GOLD_USER"});
  auto& ledger = world->createObject("Shop").addComponent<Ledger>();
  // The target exists but does not know this method, so it returns no id. That must not stop the
  // purchase event, which is tracked without one and leaves a log line naming the method.
  m.listOfAdjustRevenueTracker[0]->GetTransactionId = {ledger, "Nope"};
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::GOLD_USER);
  ASSERT_EQ(attribution.tracked.size(), 1u);
  EXPECT_FALSE(attribution.tracked[0].event.transactionId());
  EXPECT_TRUE(log->contains("no transaction id method \"Nope\""));
}

TEST_F(Attribution, ADuplicateStartsWithItsOwnSettingsAndThenGivesWay) {
  auto& first = make<AdjustSDKManager>("Adjust");
  make<AdjustSDKManager>("Adjust copy", [](AdjustSDKManager& m) {
    m.startManually = false;
    m.appTokenForAndroid = "copy-token";
  });
  // The first manager has the default manual start, so the single recorded start belongs to the
  // copy: it starts before it gives way.
  ASSERT_EQ(attribution.starts.size(), 1u);
  EXPECT_EQ(attribution.starts[0].appToken, "copy-token");
  // The copy's object is removed during the frame, which is why the lookup waits for it. The first
  // manager keeps the instance throughout.
  frame();
  EXPECT_EQ(world->find("Adjust copy"), nullptr);
  EXPECT_EQ(AdjustSDKManager::Instance.get(), &first);

  // Destroying and then running a frame removes the first manager completely, so the new one is
  // free to become the instance.
  world->destroy(first.gameObject());
  frame();
  auto& next = make<AdjustSDKManager>("Adjust again");
  EXPECT_EQ(AdjustSDKManager::Instance.get(), &next) << "a destroyed manager counts as absent";
}

TEST_F(Attribution, TablesLoadFromASceneFile) {
  // Component types must be registered first, since the scene file names them as text and the
  // loader has to create them from those names.
  registerServiceComponents();
  // The tables refer to components by object id and type, and those objects come later in the file
  // as children, so the loader must resolve references that point forward. Log level and
  // environment are given as words, the delay as a whole number.
  data.write("scenes/boot.json", R"({"objects": [
    {"id": "adjust", "name": "Adjust", "components": [{"type": "AdjustSDKManager", "appTokenForAndroid": "abc",
      "logLevel": "suppress", "environment": "production", "startDelay": 2,
      "listOfAdjustEventTracker": ["#e0/AdjustEventTracker"],
      "listOfAdjustRevenueTracker": ["#r0/AdjustRevenueTracker"]}],
     "children": [
      {"id": "e0", "name": "test", "components": [{"type": "AdjustEventTracker", "uniqueIdentifier": "test_event",
        "eventTokenForAndroid": "t0k3n"}]},
      {"id": "r0", "name": "gold", "components": [{"type": "AdjustRevenueTracker", "uniqueIdentifier": "GOLD_USER",
        "eventTokenForAndroid": "g0ld", "currency": "EUR", "purchaseValue": 4.99}]}]}]})");
  engine::SceneLoader loader(*world, data.path());
  auto built = loader.loadScene("scenes/boot.json");
  // On failure the first captured log line is shown as the reason; the empty check avoids reading
  // a line that is not there.
  ASSERT_TRUE(built) << (log->lines.empty() ? "" : log->lines[0].text);
  // Loading only builds the objects. Activation brings them to life, and the instance is read
  // after it.
  world->activate(built->roots);

  auto& m = *AdjustSDKManager::Instance;
  // The file does not mention startManually, so the manual default applies and this call makes the
  // one start.
  m.Initialization();
  ASSERT_EQ(attribution.starts.size(), 1u);
  EXPECT_TRUE(attribution.starts[0].allowSuppressLogLevel);
  EXPECT_EQ(attribution.starts[0].environment, Environment::Production);
  EXPECT_EQ(attribution.starts[0].delayStartSeconds, 2.0);
  m.InvokePreConfigEvent(AdjustEventTrack::test_event);
  m.InvokePreConfigRevenueEvent(AdjustRevenueEventTrack::GOLD_USER);
  // Both lookups went through the loaded references: the first token is from the event entry and
  // the second from the revenue entry, in the order of the calls.
  EXPECT_EQ(sentTokens(), (std::vector<std::string>{"t0k3n", "g0ld"}));
  EXPECT_EQ(attribution.tracked[1].event.revenue()->amount, 4.99);
}

}  // namespace
