// Kills the save driver (tests/crash/driver) with SIGKILL at random moments while it saves,
// starts it again, and checks after every kill that the store opens clean and holds every
// value the driver had acknowledged. 20 kills normally, 200 with SWARMCLIMB_LONG=1
// (./test --long).
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "tests/support/KilledProcess.hpp"
#include "tests/support/LongRun.hpp"
#include "tests/support/SqliteFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

int number(const std::string& text, const std::string& prefix, const std::string& suffix = "") {
  if (text.rfind(prefix, 0) != 0 || text.size() <= prefix.size() + suffix.size()) return -1;
  return std::stoi(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()));
}

// The round a saved picture came from: its pixels carry the round number.
int pictureRound(const fs::path& file) {
  std::string error;
  auto bytes = platform::files::readFile(file, error);
  if (!bytes) return -2;
  auto image = platform::files::decodePng(*bytes, error);
  if (!image || image->rgba.size() < 4) return -3;
  int round = 0;
  std::memcpy(&round, image->rgba.data(), sizeof round);
  return round;
}

TEST(CrashSafetyTest, EveryAcknowledgedSaveSurvivesSigkill) {
  test::TempDir dir;
  const fs::path data = dir.path();
  const fs::path pictureFolder = data / "userFacebookInfoFolder";
  std::mt19937 random(std::random_device{}());
  const unsigned seed = random();
  random.seed(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  std::map<std::string, int> acked;  // kind -> the last acknowledged round
  std::set<int> ackedRows;
  int expectedLevel = -1;
  std::size_t expectedRows = 0;
  int saveAcks = 0;
  const int kills = test::longRun() ? 200 : 20;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    test::KilledProcess driver({SAVE_DRIVER, data.string()});
    // One kill in five lands while the store is opening (and recovering from the last kill).
    const bool duringOpen = random() % 5 == 0;
    // Otherwise it lands after a random number of saves (1 to 30, whatever the machine's
    // speed) and a random fraction of a millisecond, so anywhere inside a save.
    if (!duringOpen) {
      const std::string open = driver.waitForLines(2 + random() % 30);
      ASSERT_EQ(open, "open " + std::to_string(expectedLevel) + " " + std::to_string(expectedRows));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(duringOpen ? random() % 3000 : random() % 1000));
    const auto lines = driver.kill();
    int newest = expectedLevel;  // the newest level this run acknowledged
    for (const auto& line : lines) {
      ASSERT_EQ(line.rfind("fail", 0), std::string::npos) << line;
      if (line.rfind("ack ", 0) != 0) continue;
      std::istringstream words(line.substr(4));
      std::string kind;
      int round = 0;
      words >> kind >> round;
      acked[kind] = round;
      if (kind == "level") newest = round;
      if (kind == "row") ackedRows.insert(round);
      if (kind != "tutorial") ++saveAcks;
    }

    // Nothing was moved aside as damaged, and no half-written picture stays behind for long.
    ASSERT_EQ(test::movedAsideFiles(data), std::vector<std::string>{});
    int temporaries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data))
      temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_LE(temporaries, 1);

    const auto prefs = test::readSqlite(data / "prefs.sqlite", "SELECT key, value FROM prefs");
    // Killed while the store was first being made, before anything was acknowledged: there may
    // be no file yet, or a sound one without its table.
    if (acked.empty() && (!fs::exists(data / "prefs.sqlite") || prefs.integrity == "no such table: prefs")) continue;
    ASSERT_EQ(prefs.integrity, "ok");
    std::map<std::string, std::string> values;
    for (const auto& row : prefs.rows) values[row[0]] = row[1];
    if (acked.count("tutorial")) {
      EXPECT_EQ(values["TUTORIAL_SHOWN"], "1");
    }
    const int level = values.count("LEVEL_INDEX") ? std::stoi(values["LEVEL_INDEX"]) : -1;
    // Never older than acknowledged, never newer than the one save that was under way.
    if (acked.count("level")) {
      EXPECT_GE(level, acked["level"]);
    }
    EXPECT_LE(level, newest + 1);
    if (acked.count("name")) {
      const int name = number(values["FACEBOOK_USER_NAME"], "Player ");
      EXPECT_GE(name, acked["name"]);
      EXPECT_LE(name, level);
    }
    if (acked.count("email")) {
      const int email = number(values["FACEBOOK_USER_EMAIL"], "player", "@example.org");
      EXPECT_GE(email, acked["email"]);
      EXPECT_LE(email, level);
    }
    if (acked.count("picture")) {
      const int picture = pictureRound(pictureFolder / "userFacebookProfilePicture.png");
      EXPECT_GE(picture, acked["picture"]);
      EXPECT_LE(picture, level);
    }

    const auto outbox = test::readSqlite(data / "outbox.sqlite", "SELECT payload FROM outbox ORDER BY seq");
    std::set<int> rows;
    int last = -1;
    const bool outboxMade = !ackedRows.empty() || outbox.integrity != "no such table: outbox";  // as for the store
    if (fs::exists(data / "outbox.sqlite") && outboxMade) {
      ASSERT_EQ(outbox.integrity, "ok");
      for (const auto& row : outbox.rows) {
        const auto payload = nlohmann::json::parse(row[0], nullptr, false);
        ASSERT_TRUE(payload.is_object()) << row[0];
        const int round = payload["params"]["Level"];
        EXPECT_GT(round, last) << "rows out of order";
        EXPECT_LE(round, level);
        last = round;
        rows.insert(round);
      }
    }
    for (int round : ackedRows) EXPECT_TRUE(rows.count(round)) << "acknowledged row " << round << " is missing";
    if (testing::Test::HasFailure()) return;
    expectedLevel = level;
    expectedRows = outbox.rows.size();
  }
  std::printf("%d kills survived, %d saves acknowledged, %zu outbox rows\n", kills, saveAcks, ackedRows.size());
  // The kills landed among the saves, not only before the first.
  EXPECT_GT(saveAcks, kills);
  EXPECT_GT(ackedRows.size(), static_cast<std::size_t>(kills) / 2);
}

}  // namespace
