// The level flow in the real program, headless, with scripted taps: boot, pass, fail, retry,
// and a second launch that carries on from the saved level.
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// Taps land on the screens' buttons (270, 330 on the 540x960 screen). W and L, the keys of
// --debug-keys, decide a level through the roster: its screen follows 2 s (pass) or 1 s (fail)
// later.
constexpr const char* kScript =
    "{\"frame\":40,\"down\":true,\"held\":true,\"x\":270,\"y\":330}\n"
    "{\"frame\":42,\"up\":true,\"held\":false}\n"
    "{\"frame\":60,\"keys\":[\"w\"]}\n"
    "{\"frame\":190,\"down\":true,\"held\":true,\"x\":270,\"y\":330}\n"
    "{\"frame\":192,\"up\":true,\"held\":false}\n"
    "{\"frame\":220,\"keys\":[\"l\"]}\n"
    "{\"frame\":290,\"down\":true,\"held\":true,\"x\":270,\"y\":330}\n"
    "{\"frame\":292,\"up\":true,\"held\":false}\n";

using test::levelEvent;
using test::ofType;

// By the script's frames at 60 a second, W at 60 brings the pass screen at 180, before the tap at
// 190. L at 220 brings the fail screen at 280, before the tap at 290. Moving a key or changing a
// delay means moving the taps after it.
TEST(LevelFlowTest, PassFailAndRetryThroughTheScreens) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  const auto input = dir.write("input.jsonl", kScript);
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --debug-keys --frames 320 --data " + data.string() + " --input " + input.string() +
                            " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = test::readLines(trace);

  // Build index 0 is the boot scene. The pass moves on from 1 to 2, and the retry loads 2 a second
  // time.
  EXPECT_EQ(ofType(lines, "scene", {"build_index"}),
            (std::vector<json>{{{"build_index", 0}}, {{"build_index", 1}}, {{"build_index", 2}}, {{"build_index", 2}}}));
  EXPECT_EQ(ofType(lines, "app_event", {"name", "value", "params"}),
            (std::vector<json>{levelEvent("Level Start", 1), levelEvent("Achieved Level", 1), levelEvent("Level Start", 2),
                               levelEvent("Failed Level", 2), levelEvent("Restarted Level", 2),
                               levelEvent("Level Start", 2)}));
  // Outcomes count levels from 0 while the events above count from 1, so level_index 0 here is the
  // level of "Achieved Level" 1.
  EXPECT_EQ(ofType(lines, "outcome", {"result", "level_index"}),
            (std::vector<json>{{{"result", "pass"}, {"level_index", 0}}, {{"result", "fail"}, {"level_index", 1}}}));
  std::vector<json> infos;
  for (auto& l : lines)
    if (l["type"] == "log" && l["level"] == "info") infos.push_back(l["text"]);
  EXPECT_EQ(infos, (std::vector<json>{"start level called by 1", "next level called by 1", "start level called by 2",
                                      "restart level called by 2", "start level called by 2"}));
  // Lines without a level are fine here: on a json that is not const, the index operator adds a
  // null, which differs from "error". This needs the lines to stay non-const.
  for (auto& l : lines) EXPECT_NE(l["level"], "error") << l;

  // The level start comes half a second after the loader's first frame.
  auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["type"] == "app_event"; });
  // The iterator is dereferenced next, so a trace without events has to end the test here.
  ASSERT_NE(first, lines.end());
  // One frame plus half a second is about 0.517 s, and a frame either way allows 0.5 to 0.533 s.
  EXPECT_NEAR((*first)["time"].get<double>(), 1.0 / 60 + 0.5, 1.0 / 60);

  {
    // The block closes this store before the next launch opens the same file.
    platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
    // The pass stored index 1, the second level counted from 0, and the later fail and retry left
    // it there. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs.getInt("LEVEL_INDEX", -1), 1);
    EXPECT_EQ(prefs.getInt("TUTORIAL_SHOWN", -1), -1) << "presses on the buttons are not the game's";
  }

  // The next launch carries on with level 2.
  r = test::runProgram("--headless --frames 40 --data " + data.string() + " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  lines = test::readLines(trace);
  EXPECT_EQ(ofType(lines, "app_event", {"name", "value", "params"}), (std::vector<json>{levelEvent("Level Start", 2)}));
  EXPECT_EQ(ofType(lines, "scene", {"build_index"}).back(), (json{{"build_index", 2}}));
}

// The same script and frame count as the full flow, without --debug-keys: W and L must then decide
// nothing, so no outcome is traced.
TEST(LevelFlowTest, TheDebugKeysAreOnlyThereWhenAskedFor) {
  test::TempDir dir;
  const auto input = dir.write("input.jsonl", kScript);
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --frames 320 --data " + (dir.path() / "data").string() + " --input " + input.string() +
                            " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ofType(test::readLines(trace), "outcome", {"result"}), std::vector<json>{});
}

TEST(LevelFlowTest, TheHeadlessGameNeverPauses) {
  test::TempDir dir;
  const auto input = dir.write("input.jsonl",
                               "{\"frame\":40,\"keys\":[\"escape\"],\"focus_lost\":true}\n"
                               "{\"frame\":60,\"keys\":[\"w\"]}\n");
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --debug-keys --frames 200 --data " + (dir.path() / "data").string() + " --input " +
                            input.string() + " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  // W at frame 60 plus 2 s of 60 frames gives 180. Any pause from the escape key or the lost focus
  // would make the outcome later or keep it out of the 200 frames.
  EXPECT_EQ(ofType(test::readLines(trace), "outcome", {"frame"}), (std::vector<json>{{{"frame", 180}}}))
      << "the pass panel two seconds after W, as if nothing had happened at frame 40";
}

}  // namespace
