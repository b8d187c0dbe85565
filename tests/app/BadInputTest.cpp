// Bad input to the real program gives one clear line and a sound state: command-line
// mistakes, a data folder that is in the way or cannot be written, broken asset files.
#include "platform/files/DataFolder.hpp"
#include "platform/files/FolderLock.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/SqliteFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(BadInputTest, CommandLineMistakesAreOneLineAndTheUsage) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--levels 0", "--levels needs a whole number of at least 1, got \"0\""},
      {"--seed -3", "--seed needs a whole number of at least 0, got \"-3\""},
      {"--frames 99999999999999999999", "--frames needs a whole number"},
      {"--frames 12x", "--frames needs a whole number"},
      {"--headless --data", "--data needs a value"},
      {"--stats", "--stats needs a value"},
      {"-x", "unknown option \"-x\""},
      {"--shot-at 2", "--shot-at needs SECONDS:FILE with SECONDS of game time, got \"2\""},
      {"--shot-at -1:a.png", "--shot-at needs SECONDS:FILE"},
      {"--shot-at 1e3:a.png", "--shot-at needs SECONDS:FILE"},
      {"--shot-at 1.5:", "--shot-at needs SECONDS:FILE"},
      {"--shot-at inf:a.png", "--shot-at needs SECONDS:FILE"},
      {"--shot-at :a.png", "--shot-at needs SECONDS:FILE"},
      {"--overview --level scenes/level1.json", "--overview needs --level FILE and --screenshot FILE"},
      {"--check-levels --autoplay", "--check-levels plays the levels itself"},
      {"--headless --data ''", "--data needs a value, not an empty one"},
      {"--headless --input /tmp", "--input needs a recorded input file; /tmp is a folder"},
  };
  for (const auto& c : cases) {
    auto r = test::runProgram(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.rfind(std::string("swarmclimb: ") + c.says, 0), 0u) << c.args << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, "swarmclimb: "), 1) << r.out;
    EXPECT_NE(r.out.find("usage: swarmclimb"), std::string::npos) << r.out;
  }
}

TEST(BadInputTest, AFileWhereTheDataFolderShouldBeStopsTheRunWithOneLine) {
  test::TempDir dir;
  const auto blocker = dir.write("data", "not a folder");
  auto r = test::runProgram("--headless --frames 5 --data " + blocker.string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out, "swarmclimb: cannot create the data folder " + blocker.string() + ": Not a directory\n");
}

TEST(BadInputTest, AReadOnlyDataFolderPlaysAndWarnsOnceThatProgressIsNotSaved) {
  test::TempDir dir;
  fs::path data = dir.path() / "data";
  fs::create_directory(data);
  ::chmod(data.c_str(), 0555);
  std::string error;
  // Permission bits do not stop root; a /proc folder takes no new files from anyone.
  if (platform::files::folderWritable(data, error)) data = "/proc/self";
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --frames 90 --data " + data.string() + " --trace " + trace.string());
  ::chmod((dir.path() / "data").c_str(), 0755);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(occurrences(r.out, "progress is not saved"), 1) << r.out;
  EXPECT_EQ(occurrences(r.out, "[error]"), 0) << r.out;
  bool levelLoaded = false;
  for (const auto& line : test::readLines(trace)) levelLoaded |= line["type"] == "scene" && line["build_index"] == 1;
  EXPECT_TRUE(levelLoaded) << "the game went on to the first level";
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite"));
}

// Inputs without end or nested without end: refused with one line, never a crash or a memory
// blow-up. A profile the game cannot use only costs the login, so that run goes on.
TEST(BadInputTest, EndlessAndDeeplyNestedInputsAreRefused) {
  test::TempDir dir;
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  const auto deepInput = dir.write("deep.jsonl", "{\"frame\": 0, \"keys\": " + deep + "}\n");
  const auto data = dir.path() / "data";
  ASSERT_EQ(test::runProgram("--headless --frames 30 --data " + data.string()).status, 0);
  const std::string insert = "INSERT INTO outbox(time_ms, type, payload) VALUES(0, 'app_event', '{\"name\": " + deep + "}')";
  ASSERT_EQ(test::readSqlite(data / "outbox.sqlite", insert.c_str()).integrity, "ok");
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--headless --frames 30 --input /dev/zero", 1, "swarmclimb: /dev/zero: cannot read the input file (larger than 64 MiB; not read)"},
      {"--headless --frames 30 --input " + deepInput.string(), 1, "deep.jsonl:1: \"keys/0/0/0/…\": nested too deeply"},
      {"--headless --frames 30 --social-profile /dev/zero", 0, "/dev/zero: cannot be read (larger than 1 MiB; not read)"},
      {"--outbox", 0, "\"payload_text\":\"{\\\"name\\\": [[[["},
  };
  for (const auto& c : cases) {
    auto r = test::runProgram(c.args + " --data " + data.string());
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out.substr(0, 2000);
  }
}

// Two copies on one data folder would each write back the progress they hold in memory.
TEST(BadInputTest, ASecondCopyOnTheSameDataFolderStopsWithOneLine) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  fs::create_directory(data);
  std::string error;
  platform::files::FolderLock first(data, error);
  ASSERT_EQ(first.state(), platform::files::FolderLock::State::Held) << error;
  auto r = test::runProgram("--headless --autoplay --levels 1 --data " + data.string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("swarmclimb: the data folder " + data.string() + " is in use by another copy of the game\n"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" left, "), std::string::npos) << "it played:\n" << r.out;
}

// Another program holding the stores' write lock (sqlite3 in a shell, say): every save fails.
// The run says how many did and fails; the trace marks the event the outbox could not keep.
TEST(BadInputTest, SavesThatFailAreCountedAndFailTheRun) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  ASSERT_EQ(test::runProgram("--headless --frames 60 --data " + data.string()).status, 0);
  std::vector<sqlite3*> holders;
  for (const char* store : {"prefs.sqlite", "outbox.sqlite"}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / store).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    holders.push_back(db);
  }
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --autoplay --levels 1 --data " + data.string() + " --trace " + trace.string());
  for (sqlite3* db : holders) sqlite3_close(db);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(" saves failed; progress is not being saved in " + data.string() + "\n"), std::string::npos) << r.out;
  int unstored = 0;
  for (const auto& line : test::readLines(trace)) unstored += line["type"] == "app_event" && line.value("stored", true) == false;
  EXPECT_GE(unstored, 1);
}

// A folder in the way of a store: the game plays with the store in memory, and the progress it
// cannot keep fails the run like any save that fails.
TEST(BadInputTest, AStoreThatCannotBeOpenedFailsTheRunWithItsSaves) {
  for (const char* store : {"prefs.sqlite", "outbox.sqlite"}) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    fs::create_directories(data / store);
    auto r = test::runProgram("--headless --autoplay --levels 1 --data " + data.string());
    EXPECT_EQ(r.status, 1) << store << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, "nothing will be kept after this run"), 1) << r.out;
    EXPECT_NE(r.out.find(" failed; progress is not being saved in " + data.string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 1: won"), std::string::npos) << "it played:\n" << r.out;
  }
}

// An output pointed at the game's own stores would overwrite the player's progress, one pointed
// at an input destroys it before it is read, and two outputs on one file write over each other.
TEST(BadInputTest, OutputsOntoTheGamesOwnFilesAreRefused) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  const auto recording = dir.path() / "rec.jsonl";
  ASSERT_EQ(test::runProgram("--headless --autoplay --levels 1 --data " + data.string() + " --record " + recording.string()).status, 0);
  const auto before = test::readSqlite(data / "prefs.sqlite", "SELECT key, value FROM prefs ORDER BY key").rows;
  ASSERT_FALSE(before.empty());
  auto text = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string recorded = text(recording);
  ASSERT_FALSE(recorded.empty());
  fs::create_hard_link(data / "outbox.sqlite", dir.path() / "other-name.sqlite");
  const auto out = dir.path() / "out.jsonl";
  const std::pair<std::string, std::string> cases[] = {
      {"--trace " + (data / "prefs.sqlite").string(), "is the game's own prefs.sqlite"},
      {"--record " + (data / ".." / "data" / "outbox.sqlite").string(), "is the game's own outbox.sqlite"},
      {"--stats " + (data / "prefs.sqlite-wal").string(), "is the game's own prefs.sqlite"},
      {"--trace " + (dir.path() / "other-name.sqlite").string(), "is the game's own outbox.sqlite"},
      {"--input " + recording.string() + " --trace " + recording.string(), " is also the --input file"},
      {"--trace " + out.string() + " --stats " + (dir.path() / "." / "out.jsonl").string(), " is also the --trace file"},
  };
  for (const auto& [args, says] : cases) {
    auto r = test::runProgram("--headless --frames 30 --data " + data.string() + " " + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(says + "; choose another file"), std::string::npos) << r.out;
  }
  EXPECT_EQ(test::readSqlite(data / "prefs.sqlite", "SELECT key, value FROM prefs ORDER BY key").rows, before);
  EXPECT_EQ(test::readSqlite(data / "outbox.sqlite", "SELECT count(*) FROM outbox").integrity, "ok");
  EXPECT_EQ(text(recording), recorded);
  EXPECT_FALSE(fs::exists(out));
  // A device takes any number of writers.
  EXPECT_EQ(test::runProgram("--headless --frames 30 --data " + data.string() + " --trace /dev/null --record /dev/null").status, 0);
}

// What the program prints is its answer: a standard output that takes nothing fails the run.
TEST(BadInputTest, StandardOutputThatCannotBeWrittenFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::TempDir dir;
  const std::string data = " --data " + (dir.path() / "data").string();
  for (const std::string& args : {"--headless --autoplay --levels 1" + data, "--outbox" + data, std::string("--dump scenes/boot.json")}) {
    // The line saying so goes to a standard error of its own, so that it can be read here.
    const auto err = dir.path() / "err.txt";
    auto r = test::runProgram(args + " >/dev/full 2>" + err.string() + "; exit $? #");
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(r.status, 1) << args << "\n" << said;
    EXPECT_NE(said.find("swarmclimb: writing to standard output failed"), std::string::npos) << args << "\n" << said;
  }
}

// A file the run writes as it goes, on a full disk: the run fails and says which file is cut off.
TEST(BadInputTest, AnOutputFileThatCannotBeWrittenFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::TempDir dir;
  for (const char* option : {"--trace", "--stats", "--record"}) {
    auto r = test::runProgram("--headless --autoplay --levels 1 --data " + (dir.path() / option).string() + " " + option + " /dev/full");
    EXPECT_EQ(r.status, 1) << option << "\n" << r.out;
    EXPECT_NE(r.out.find(" /dev/full failed; it is incomplete"), std::string::npos) << option << "\n" << r.out;
  }
}

// A copy of the program beside a copy of the assets, so that one asset can be broken.
fs::path copyOfTheGame(const test::TempDir& dir) {
  fs::create_directory(dir.path() / "bin");
  const auto binary = dir.path() / "bin" / "swarmclimb";
  fs::copy_file(SWARMCLIMB_BINARY, binary);
  fs::copy(SWARMCLIMB_ASSETS, dir.path() / "assets", fs::copy_options::recursive);
  return binary;
}

// A level that cannot be built stops the run: the old scene's pass panel is not tapped again,
// no level is reported won or started that was never played (in the trace and in the outbox),
// and the stored progress stays where it was.
TEST(BadInputTest, ALevelThatCannotBeLoadedFailsTheRunAndKeepsTheProgress) {
  struct Case {
    const char* scene;
    int levelIndex;      // stored afterwards (-1: nothing stored)
    int levelsReported;  // "level N: ..." lines printed
    std::vector<nlohmann::json> events;
  } cases[] = {{"scenes/level1.json", -1, 0, {}},
               {"scenes/level2.json", 1, 1, {test::levelEvent("Level Start", 1), test::levelEvent("Achieved Level", 1)}}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto binary = copyOfTheGame(dir);
    dir.write(std::string("assets/") + c.scene,
              R"({"objects": [{"name": "Manager", "components": [{"type": "GameManager", "crowdingforce": "eight"}]}]})");
    const auto data = dir.path() / "data";
    const auto trace = dir.path() / "t.jsonl";
    auto r = test::runBinary("timeout 60 " + binary.string(),
                             "--headless --autoplay --levels 3 --data " + data.string() + " --trace " + trace.string());
    EXPECT_EQ(r.status, 1) << c.scene << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, " left, "), c.levelsReported) << r.out;
    EXPECT_NE(r.out.find("swarmclimb: play stopped: a scene could not be loaded"), std::string::npos) << r.out;
    EXPECT_EQ(occurrences(r.out, c.scene), 1) << r.out;
    EXPECT_NE(r.out.find(std::string(c.scene) + ": Manager.GameManager.crowdingforce: expected a number"), std::string::npos) << r.out;
    const auto prefs = test::readSqlite(data / "prefs.sqlite", "SELECT value FROM prefs WHERE key = 'LEVEL_INDEX'");
    EXPECT_EQ(prefs.rows.empty() ? -1 : std::stoi(prefs.rows[0][0]), c.levelIndex) << c.scene;
    EXPECT_EQ(test::ofType(test::readLines(trace), "app_event", {"name", "value", "params"}), c.events) << c.scene;
    std::vector<nlohmann::json> kept;
    for (const auto& row : test::readSqlite(data / "outbox.sqlite", "SELECT payload FROM outbox WHERE type = 'app_event' ORDER BY seq").rows)
      kept.push_back(nlohmann::json::parse(row.at(0)));
    EXPECT_EQ(kept, c.events) << c.scene;
  }
}

// Without its layer matrix the crowd would collide with itself, and a build of the boot scene
// alone would wait for ever for a level: either is no game. A run that cannot play stops at once.
TEST(BadInputTest, AMissingLayerFileOrABuildWithoutLevelsStopsTheRun) {
  struct Case {
    const char* file;
    std::optional<std::string> text;  // none: the file is removed
    std::string says;
  } cases[] = {
      {"physics.json", std::nullopt, "physics.json: cannot read the physics settings (No such file or directory)"},
      {"physics.json", "{}", "physics.json: layers: missing: the file must name its layers"},
      {"build.json", R"({"scenes": ["scenes/boot.json"]})", "build.json: scenes: no level scene after the boot scene"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto binary = copyOfTheGame(dir);
    if (c.text) dir.write(std::string("assets/") + c.file, *c.text);
    else fs::remove(dir.path() / "assets" / c.file);
    auto r = test::runBinary("timeout 60 " + binary.string(), "--headless --autoplay --levels 1 --data " + (dir.path() / "data").string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

struct BrokenAssetTest : ::testing::TestWithParam<const char*> {};

TEST_P(BrokenAssetTest, IsNamedInOneLineAndNeverCrashes) {
  test::TempDir dir;
  const auto binary = copyOfTheGame(dir);
  const std::string asset = GetParam();
  dir.write("assets/" + asset, "{ \"objects\": [ { \"name\": ");
  auto r = test::runBinary(binary.string(), "--headless --frames 120 --data " + (dir.path() / "data").string());
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.out;  // never a signal, never a usage error
  int naming = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) naming += line.find(asset) != std::string::npos;
  EXPECT_EQ(naming, 1) << r.out;
  EXPECT_NE(r.out.find("parse error"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenAssetTest,
                         ::testing::Values("build.json", "physics.json", "scenes/boot.json", "scenes/level1.json",
                                           "prefabs/climber.json", "prefabs/gate.json", "anim/climber.json",
                                           "anim/clips/boss_idle.json"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
