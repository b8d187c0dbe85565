// The real game played through, headless: the bot wins the last levels of the cycle and it
// starts over; a player who only holds on loses and retries; a recorded run
// replays to the same trace; a second start carries on where the first one stopped.
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using test::levelEvent;
using test::ofType;

namespace {

std::string run(const std::string& args) {
  auto r = test::runProgram("--headless " + args);
  EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
  return r.out;
}

std::vector<json> scenes(const std::vector<json>& lines) { return ofType(lines, "scene", {"build_index"}); }
json scene(int index) { return {{"build_index", index}}; }
json outcome(const char* result, int levelIndex) { return {{"result", result}, {"level_index", levelIndex}}; }


// From a saved level index of 10 the bot plays levels 11 and 12, the last scenes of the cycle,
// and level 13, which is scene 1 again.
TEST(PlaythroughTest, TheBotWinsTheLastLevelsOfTheCycleAndItStartsOver) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data);
  {
    platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
    prefs.setInt("LEVEL_INDEX", 10);
  }
  const auto trace = dir.path() / "t.jsonl";
  const std::string out = run("--autoplay --levels 3 --data " + data.string() + " --trace " + trace.string());
  const auto lines = test::readLines(trace);

  EXPECT_EQ(scenes(lines), (std::vector<json>{scene(0), scene(11), scene(12), scene(1)}));
  EXPECT_EQ(ofType(lines, "outcome", {"result", "level_index"}),
            (std::vector<json>{outcome("pass", 10), outcome("pass", 11), outcome("pass", 12)}));
  std::vector<json> events;
  for (int level = 11; level <= 13; ++level) {
    events.push_back(levelEvent("Level Start", level));
    events.push_back(levelEvent("Achieved Level", level));
  }
  events.pop_back();  // the run stops on the third pass panel, before its button
  EXPECT_EQ(ofType(lines, "app_event", {"name", "value", "params"}), events);
  for (auto& l : lines) EXPECT_NE(l.value("level", ""), "error") << l;  // most lines have no level

  // One progress line per level on stdout, and a crowd that grew on the way up.
  for (int level = 11; level <= 13; ++level)
    EXPECT_NE(out.find("level " + std::to_string(level) + ": won, "), std::string::npos) << out;
  std::size_t most = 0;
  for (auto& c : ofType(lines, "crowd", {"count"})) most = std::max(most, c["count"].get<std::size_t>());
  EXPECT_GT(most, 20u);

  {
    platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
    EXPECT_EQ(prefs.getInt("LEVEL_INDEX", -1), 12);
  }

  // A second start resumes at the stored level: level 13, the first scene of the cycle.
  run("--frames 60 --data " + data.string() + " --trace " + trace.string());
  const auto again = test::readLines(trace);
  EXPECT_EQ(scenes(again), (std::vector<json>{scene(0), scene(1)}));
  EXPECT_EQ(ofType(again, "app_event", {"name", "value", "params"}), (std::vector<json>{levelEvent("Level Start", 13)}));
}

// Tap "play", hold the pointer without steering, let go once the level is lost and tap "retry".
constexpr const char* kHoldOn =
    "{\"frame\":40,\"down\":true,\"held\":true,\"x\":270,\"y\":330}\n"
    "{\"frame\":41,\"up\":true,\"held\":false}\n"
    "{\"frame\":50,\"down\":true,\"held\":true,\"x\":270,\"y\":700}\n"
    "{\"frame\":600,\"up\":true,\"held\":false}\n"
    "{\"frame\":610,\"down\":true,\"held\":true,\"x\":270,\"y\":330}\n"
    "{\"frame\":611,\"up\":true,\"held\":false}\n";

TEST(PlaythroughTest, HoldingOnWithoutSteeringLosesAndRetryReloadsTheLevel) {
  test::TempDir dir;
  const auto trace = dir.path() / "t.jsonl";
  const auto input = dir.write("hold.jsonl", kHoldOn);
  const std::string out =
      run("--frames 640 --data " + (dir.path() / "data").string() + " --input " + input.string() + " --trace " + trace.string());
  const auto lines = test::readLines(trace);

  EXPECT_EQ(ofType(lines, "outcome", {"result", "level_index"}), (std::vector<json>{outcome("fail", 0)}));
  EXPECT_EQ(ofType(lines, "app_event", {"name", "value", "params"}),
            (std::vector<json>{levelEvent("Level Start", 1), levelEvent("Failed Level", 1), levelEvent("Restarted Level", 1),
                               levelEvent("Level Start", 1)}));
  EXPECT_EQ(scenes(lines), (std::vector<json>{scene(0), scene(1), scene(1)}));
  EXPECT_NE(out.find("level 1: lost, 0 climbers left"), std::string::npos) << out;
  EXPECT_EQ(ofType(lines, "crowd", {"count"}).back(), (json{{"count", 1}}));  // the reloaded level starts over
  // The reloaded tutorial screen makes its saved flag again: the one warning of the reload.
  std::vector<json> warnings;
  for (const json& line : ofType(lines, "log", {"level", "text"}))
    if (line["level"] != "info") warnings.push_back(line);
  EXPECT_EQ(warnings, (std::vector<json>{{{"level", "warning"}, {"text", "Duplicate keys: TUTORIAL_SHOWN!"}}}));
}

TEST(PlaythroughTest, ARecordedRunReplaysToTheSameTrace) {
  test::TempDir dir;
  const auto record = dir.path() / "input.jsonl";
  const auto first = dir.path() / "first.jsonl";
  const auto second = dir.path() / "second.jsonl";
  run("--autoplay --levels 1 --data " + (dir.path() / "a").string() + " --record " + record.string() + " --trace " +
      first.string());
  run("--levels 1 --data " + (dir.path() / "b").string() + " --input " + record.string() + " --trace " + second.string());

  const auto played = test::readLines(first);
  ASSERT_EQ(ofType(played, "outcome", {"result"}), (std::vector<json>{{{"result", "pass"}}}));
  EXPECT_GT(ofType(played, "crowd", {}).size(), 3u);
  EXPECT_EQ(test::readText(second), test::readText(first));
}

}  // namespace
