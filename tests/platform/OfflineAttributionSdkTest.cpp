/*
 * Checks which attribution events the offline SDK writes to the outbox and which it refuses. The
 * fixture gives each of its tests a new outbox database in a temporary folder; starting and
 * tracking write records there, and the tests read them back. A refusal is seen as a record that
 * is absent and, where the log is captured, as a message.
 */
#include "platform/attribution/OfflineAttributionSdk.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace platform::attribution;

// The order of the members matters: the database lives in dir and the SDK uses the outbox, so each
// needs the one before it. Destruction runs backwards, closing the database before its folder
// goes.
struct AttributionTest : ::testing::Test {
  test::TempDir dir;
  platform::outbox::Outbox outbox{dir.path() / "outbox.sqlite"};
  OfflineAttributionSdk sdk{outbox};

  // Drops other record types, such as the one a start leaves, so sizes and indexes count tracked
  // events only.
  std::vector<platform::outbox::OutboxRecord> events() {
    auto all = outbox.records();
    std::erase_if(all, [](auto& r) { return r.type != "attribution_event"; });
    return all;
  }
};

TEST_F(AttributionTest, RefusesToTrackBeforeStart) {
  platform::log::ScopedCapture log;
  sdk.trackEvent(AttributionEvent("abc123"));
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(log->contains("\"abc123\" not tracked: the SDK is not started"));
}

TEST_F(AttributionTest, RecordsTheStartAndEveryFilledEvent) {
  AttributionConfig config("appToken1234", Environment::Sandbox);
  config.logLevel = LogLevel::Verbose;
  sdk.start(config);
  ASSERT_TRUE(sdk.isStarted());
  EXPECT_EQ(outbox.records().front().payload["environment"], "sandbox");

  sdk.trackEvent(AttributionEvent("plain1"));
  AttributionEvent revenue("rev001");
  revenue.setRevenue(4.99, "EUR");
  revenue.setTransactionId("T-1");
  revenue.addCallbackParameter("k", "first");
  // The same key is added twice, and the expected payload holds only the later value.
  revenue.addCallbackParameter("k", "last");
  revenue.addPartnerParameter("p", "v");
  sdk.trackEvent(revenue);

  auto tracked = events();
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[0].payload, nlohmann::json::parse(R"({"token":"plain1"})"));
  EXPECT_EQ(tracked[1].payload,
            nlohmann::json::parse(R"({"token":"rev001","revenue":4.99,"currency":"EUR","transaction_id":"T-1",
                                     "callback_params":{"k":"last"},"partner_params":{"p":"v"}})"));
}

TEST_F(AttributionTest, RefusesUnusableEventsAndStarts) {
  platform::log::ScopedCapture log;
  sdk.start(AttributionConfig("", Environment::Production));
  EXPECT_FALSE(sdk.isStarted());
  sdk.start(AttributionConfig("appToken1234", Environment::Production));

  // Each event breaks one rule: revenue without a currency, an amount that is not a number, and an
  // empty token.
  std::vector<AttributionEvent> refused = {AttributionEvent("rev001"), AttributionEvent("rev002"),
                                           AttributionEvent("")};
  refused[0].setRevenue(1.0, "");
  refused[1].setRevenue(std::numeric_limits<double>::quiet_NaN(), "USD");
  for (const auto& event : refused) sdk.trackEvent(event);
  EXPECT_TRUE(events().empty());
  // One error for the start with an empty app token plus one for each of the three events makes 4.
  EXPECT_EQ(log->count(platform::log::Level::Error), 4);
}

TEST_F(AttributionTest, ASecondStartKeepsTheFirstConfiguration) {
  platform::log::ScopedCapture log;
  sdk.start(AttributionConfig("first", Environment::Sandbox));
  sdk.start(AttributionConfig("second", Environment::Production));
  auto all = outbox.records();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].payload["app_token"], "first");
  EXPECT_TRUE(log->contains("already started"));
}

TEST(AttributionConfig, SuppressNeedsToBeAllowedAtCreation) {
  AttributionConfig allowed("t", Environment::Sandbox, true), refused("t", Environment::Sandbox, false);
  allowed.logLevel = refused.logLevel = LogLevel::Suppress;
  EXPECT_EQ(allowed.effectiveLogLevel(), LogLevel::Suppress);
  // Without permission, Suppress falls back to Assert, while a level such as Warn passes through
  // unchanged.
  EXPECT_EQ(refused.effectiveLogLevel(), LogLevel::Assert);
  refused.logLevel = LogLevel::Warn;
  EXPECT_EQ(refused.effectiveLogLevel(), LogLevel::Warn);
}

}  // namespace
