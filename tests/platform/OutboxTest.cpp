/*
 * Drives an outbox that keeps typed JSON records in a SQLite file, and the function that prints
 * such a file as JSON lines. A record takes its time from the injected clock and a rising sequence
 * number, and comes back through records() or printOutbox. Tests of damage lay it down first, then
 * check both the result and what is left on disk: opening moves a damaged file aside and goes on,
 * while printing fails and leaves the folder as it was.
 */
#include "platform/log/CaptureSink.hpp"
#include "platform/outbox/Outbox.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using platform::outbox::Outbox;
using platform::outbox::OutboxRecord;

struct OutboxTest : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path file = dir.path() / Outbox::fileName;
  std::int64_t now = 1700000000123;  // 2023-11-14T22:13:20.123Z
  // Each call hands out the next millisecond, so a test can tell how often the outbox asked for
  // the time. It reads now through this, so it must not outlive the fixture.
  Outbox::Clock clock = [this] { return now++; };
};

TEST_F(OutboxTest, KeepsOrderAndTimeAcrossReopen) {
  {
    Outbox outbox(file, clock);
    EXPECT_TRUE(outbox.record("app_event", {{"name", "Level Start"}}));
    EXPECT_TRUE(outbox.record("share_link", {{"url", "https://example.org/app"}}));
  }
  Outbox outbox(file, clock);
  outbox.record("app_event", {{"name", "Failed Level"}});
  auto records = outbox.records();
  ASSERT_EQ(records.size(), 3u);
  std::vector<std::string> order;
  // The share_link payload has no name, so its type stands in for it in the order.
  for (auto& r : records) order.push_back(r.payload.value("name", r.type));
  EXPECT_EQ(order, (std::vector<std::string>{"Level Start", "share_link", "Failed Level"}));
  EXPECT_LT(records[0].sequence, records[1].sequence);
  EXPECT_LT(records[1].sequence, records[2].sequence);
  EXPECT_EQ(records[0].timeMs, 1700000000123);
  // The clock gave 123 and 124 to the first two records; 125 here shows that closing and reopening
  // took no time of their own.
  EXPECT_EQ(records[2].timeMs, 1700000000125);
}

TEST_F(OutboxTest, ListenersHearEachRecordWithItsSequenceUntilRemoved) {
  Outbox outbox(file, clock);
  std::vector<OutboxRecord> heard;
  int id = outbox.addListener([&](const OutboxRecord& r) { heard.push_back(r); });
  outbox.record("attribution_event", {{"token", "abc123"}});
  outbox.removeListener(id);
  outbox.record("attribution_event", {{"token", "def456"}});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, "attribution_event");
  EXPECT_EQ(heard[0].payload["token"], "abc123");
  EXPECT_EQ(heard[0].sequence, outbox.records().front().sequence);
}

TEST_F(OutboxTest, PrintsJsonLines) {
  {
    Outbox outbox(file, clock);
    // The payload's fields are printed beside seq, time and type in one object, its keys in
    // alphabetical order, and 1.0 keeps its decimal point.
    outbox.record("app_event", {{"name", "Level Start"}, {"value", 1.0}, {"params", {{"Level", 1}}}});
    // A lone 0xff byte is not valid UTF-8; it must come out as the replacement character, bytes EF
    // BF BD, rather than make the printing fail.
    outbox.record("app_event", {{"name", std::string("bad \xff utf-8")}});
  }
  std::ostringstream out;
  std::string error;
  EXPECT_TRUE(platform::outbox::printOutbox(file, out, error)) << error;
  EXPECT_EQ(out.str(),
            "{\"name\":\"Level Start\",\"params\":{\"Level\":1},\"seq\":1,\"time\":\"2023-11-14T22:13:20.123Z\","
            "\"type\":\"app_event\",\"value\":1.0}\n"
            "{\"name\":\"bad \xEF\xBF\xBD utf-8\",\"seq\":2,\"time\":\"2023-11-14T22:13:20.124Z\","
            "\"type\":\"app_event\"}\n");
}

TEST_F(OutboxTest, PrintingAMissingOutboxPrintsNothingAndCreatesNoFile) {
  std::ostringstream out;
  std::string error;
  EXPECT_TRUE(platform::outbox::printOutbox(file, out, error)) << error;
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// What cannot be read must not pass for an empty outbox, and printing only reads: a damaged
// file stays where it is, and a missing folder is not made.
TEST_F(OutboxTest, PrintingAnOutboxThatCannotBeReadFailsAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::filesystem::path printed;
  } cases[] = {
      {"a folder in the way", [&] { std::filesystem::create_directory(file); }, file},
      {"damaged", [&] { std::ofstream(file, std::ios::binary) << std::string(2048, '\x01'); }, file},
      {"no data folder", [] {}, dir.path() / "missing" / Outbox::fileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file);
    c.make();
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(platform::outbox::printOutbox(c.printed, out, error));
    EXPECT_NE(error, "");
    EXPECT_EQ(out.str(), "");
    // Side files and moved copies would count as well: 1 is right for the first two cases, where
    // file itself exists, and 0 for the last, where a newly made "missing" folder would show.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, std::filesystem::exists(file) ? 1 : 0) << "nothing moved aside or made";
  }
}

// The records of a log with a damaged header cannot be read: printing says so rather than
// print the older records as the whole outbox, and leaves the log where it is.
TEST_F(OutboxTest, PrintingAnOutboxWhoseLogIsDamagedFails) {
  if (sqlite3_compileoption_used("OMIT_WAL")) GTEST_SKIP() << "this SQLite (the browser's) keeps no write-ahead log";
  test::TempDir killed;
  const auto copy = killed.path() / Outbox::fileName;
  {
    Outbox outbox(file, clock);
    outbox.record("app_event", {{"name", "Level Start"}});
    // Copied while the outbox is still open: closing the last connection would fold the log into
    // the database and delete it, leaving nothing to damage.
    for (const char* suffix : {"", "-wal"}) std::filesystem::copy_file(file.string() + suffix, copy.string() + suffix);
  }
  // Opening for both reading and writing keeps the rest of the log; just its first four bytes, the
  // magic number, are overwritten.
  std::fstream(copy.string() + "-wal", std::ios::binary | std::ios::in | std::ios::out).write("\0\0\0\0", 4);
  std::ostringstream out;
  std::string error;
  EXPECT_FALSE(platform::outbox::printOutbox(copy, out, error));
  EXPECT_NE(error.find("its write-ahead log is damaged"), std::string::npos) << error;
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(std::filesystem::exists(copy.string() + "-wal"));
}

TEST_F(OutboxTest, ADamagedOutboxIsMovedAsideAndRecordingGoesOn) {
  std::ofstream(file, std::ios::binary) << std::string(2048, '\x01');
  platform::log::ScopedCapture log;
  Outbox outbox(file, clock);
  EXPECT_EQ(log->count(platform::log::Level::Error), 1);
  EXPECT_TRUE(outbox.record("app_event", {{"name", "Level Start"}}));
  EXPECT_EQ(outbox.records().size(), 1u);
}

// A folder where the file should be cannot be moved aside or opened: the outbox lives for the
// run, and what it holds is not reported as stored.
TEST_F(OutboxTest, AnOutboxThatCannotOpenItsFileStoresNothing) {
  std::filesystem::create_directory(file);
  platform::log::ScopedCapture log;
  Outbox outbox(file, clock);
  EXPECT_TRUE(log->contains("nothing will be kept"));
  std::vector<std::int64_t> heard;
  outbox.addListener([&](const OutboxRecord& r) { heard.push_back(r.sequence); });
  EXPECT_FALSE(outbox.record("app_event", {{"name", "Level Start"}}));
  // The listener is still told of a record that could not be stored, but with sequence 0, whereas
  // stored records in a fresh file start at 1.
  EXPECT_EQ(heard, std::vector<std::int64_t>{0});
  EXPECT_EQ(outbox.failedWrites(), 1);
}

}  // namespace
