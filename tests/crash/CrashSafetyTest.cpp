// Kills the save driver (tests/crash/driver) with SIGKILL at random moments while it saves,
// starts it again, and checks after every kill that the store opens clean and holds every
// value the driver had acknowledged. 20 kills normally, 200 with SWARMCLIMB_LONG=1
// (./test --long).
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// One run of the driver: its lines up to the kill (and whatever it flushed before dying).
struct DriverRun {
  std::vector<std::string> lines;
};

class Driver {
public:
  explicit Driver(const fs::path& data) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::execl(SAVE_DRIVER, SAVE_DRIVER, data.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Driver() {
    if (pid_ > 0) kill();
    ::close(out_);
  }

  // Reads until `count` lines have come (or the driver is gone); returns the first.
  std::string waitForLines(long count) {
    while (std::count(buffer_.begin(), buffer_.end(), '\n') < count && readSome()) {}
    return buffer_.substr(0, buffer_.find('\n'));
  }
  // SIGKILL, then every line it had written.
  DriverRun kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {}
    DriverRun run;
    std::istringstream in(buffer_);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
  }

private:
  bool readSome() {
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// What a database file holds, read with SQLite alone (never the game's classes, which would
// move a damaged file aside and so hide the damage).
struct Stored {
  std::string integrity;
  std::vector<std::vector<std::string>> rows;
};

Stored query(const fs::path& file, const char* sql) {
  Stored s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.integrity = "cannot open: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return s;
  }
  auto each = [&](const char* text, auto&& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &st, nullptr) != SQLITE_OK) {
      s.integrity = sqlite3_errmsg(db);
      return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> values;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        auto t = sqlite3_column_text(st, c);
        values.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      row(values);
    }
    sqlite3_finalize(st);
  };
  each("PRAGMA integrity_check", [&](auto& v) { s.integrity += v[0]; });
  if (s.integrity == "ok") each(sql, [&](auto& v) { s.rows.push_back(v); });
  sqlite3_close(db);
  return s;
}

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

int killCount() {
  const char* wanted = std::getenv("SWARMCLIMB_LONG");
  return wanted && *wanted && std::string(wanted) != "0" ? 200 : 20;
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
  const int kills = killCount();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Driver driver(data);
    // One kill in five lands while the store is opening (and recovering from the last kill).
    const bool duringOpen = random() % 5 == 0;
    // Otherwise it lands after a random number of saves (1 to 30, whatever the machine's
    // speed) and a random fraction of a millisecond, so anywhere inside a save.
    if (!duringOpen) {
      const std::string open = driver.waitForLines(2 + random() % 30);
      ASSERT_EQ(open, "open " + std::to_string(expectedLevel) + " " + std::to_string(expectedRows));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(duringOpen ? random() % 3000 : random() % 1000));
    const DriverRun run = driver.kill();
    int newest = expectedLevel;  // the newest level this run acknowledged
    for (const auto& line : run.lines) {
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
    int temporaries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      ASSERT_EQ(name.find(".corrupt-"), std::string::npos) << name;
      temporaries += name.find(".tmp-") != std::string::npos;
    }
    EXPECT_LE(temporaries, 1);

    const Stored prefs = query(data / "prefs.sqlite", "SELECT key, value FROM prefs");
    if (acked.empty() && !fs::exists(data / "prefs.sqlite")) continue;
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

    const Stored outbox = query(data / "outbox.sqlite", "SELECT payload FROM outbox ORDER BY seq");
    std::set<int> rows;
    int last = -1;
    if (fs::exists(data / "outbox.sqlite")) {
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
