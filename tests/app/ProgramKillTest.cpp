// The real program, the bot playing, killed with SIGKILL at random moments and started again.
// Its trace is flushed line by line, and an app event's line is written after its outbox row
// was stored; "Level Start" for level N comes after LEVEL_INDEX N-1 was stored. So after each
// kill the stores must be sound and hold all that the trace showed, and the next start must
// resume at the stored level. 4 kills normally, 12 with SWARMCLIMB_LONG=1 (./test --long).
#include "tests/support/KilledProcess.hpp"
#include "tests/support/LongRun.hpp"
#include "tests/support/SqliteFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iterator>
#include <fstream>
#include <map>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The trace up to the kill; a line cut off by the kill is dropped.
std::vector<json> traceLines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto value = json::parse(line, nullptr, false);
    if (!value.is_discarded()) lines.push_back(std::move(value));
  }
  return lines;
}

// A kill early in the start can land before a store's table was made (or its file created):
// that store is sound and empty, and the next start makes the table.
test::SqliteRead storeRows(const fs::path& file, const char* table, const char* sql) {
  if (!fs::exists(file)) return {"ok", {}};
  const std::string made = std::string("SELECT name FROM sqlite_master WHERE name = '") + table + "'";
  auto tables = test::readSqlite(file, made.c_str());
  if (tables.integrity != "ok" || tables.rows.empty()) return tables;
  return test::readSqlite(file, sql);
}

bool waitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(file);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(ProgramKillTest, TheGameResumesWithEverythingItHadShownAfterSigkill) {
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  std::mt19937 random(std::random_device{}());
  const unsigned seed = random();
  random.seed(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  int stored = 0;  // LEVEL_INDEX; a first start reads 0
  std::map<std::pair<std::string, int>, int> shown;  // (event, level) -> times the traces showed it
  const int kills = test::longRun() ? 12 : 4;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const fs::path trace = dir.path() / ("trace" + std::to_string(kill) + ".jsonl");
    {
      test::KilledProcess game({SWARMCLIMB_BINARY, "--headless", "--autoplay", "--data", data.string(), "--trace",
                                trace.string()},
                               false);
      // Every other kill waits for a won level and lands a few milliseconds after it, right
      // where the level index is being stored; the others land anywhere in the first seconds.
      if (kill % 2 == 1) {
        ASSERT_TRUE(waitForText(trace, "Achieved Level", std::chrono::seconds(180))) << "no level was won";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 3000));
      }
      game.kill();
    }

    int newestStart = -1;
    bool first = true;
    for (const auto& line : traceLines(trace)) {
      if (line["type"] != "app_event") continue;
      const std::string name = line["name"];
      const int level = line["params"].value("Level", -1);
      ++shown[{name, level}];
      if (name != "Level Start") continue;
      if (first) {
        EXPECT_EQ(level, stored + 1) << "the start resumes at the stored level";
      }
      first = false;
      newestStart = std::max(newestStart, level);
    }

    ASSERT_EQ(test::movedAsideFiles(data), std::vector<std::string>{});
    const auto prefs = storeRows(data / "prefs.sqlite", "prefs", "SELECT value FROM prefs WHERE key = 'LEVEL_INDEX'");
    ASSERT_EQ(prefs.integrity, "ok");
    const int now = prefs.rows.empty() ? 0 : std::stoi(prefs.rows[0][0]);
    EXPECT_GE(now, stored) << "the level index never goes back";
    EXPECT_GE(now, newestStart - 1) << "level " << newestStart << " had started";
    stored = now;

    const auto outbox = storeRows(data / "outbox.sqlite", "outbox", "SELECT payload FROM outbox WHERE type = 'app_event'");
    ASSERT_EQ(outbox.integrity, "ok");
    std::map<std::pair<std::string, int>, int> kept;
    for (const auto& row : outbox.rows) {
      const auto payload = json::parse(row[0], nullptr, false);
      ASSERT_TRUE(payload.is_object()) << row[0];
      ++kept[{payload.value("name", ""), payload["params"].value("Level", -1)}];
    }
    for (const auto& [event, times] : shown)
      EXPECT_GE(kept[event], times) << event.first << " " << event.second << " was shown but not kept";
  }
}

}  // namespace
