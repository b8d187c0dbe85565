// The game's sounds in the real program: what plays is traced (headless, no audio device), the
// start panel's switch keeps the choice, and a window really produces samples (SDL's disk driver).
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

// Collapses the trace to the distinct sound names, so repeats, order and frame numbers are lost
// and count() gives 0 or 1. The lines are const here, so operator[] may not be used on an absent
// key: every line must carry "type" and every sound line "name".
std::set<std::string> soundsOf(const std::vector<nlohmann::json>& lines) {
  std::set<std::string> names;
  for (auto& l : lines)
    if (l["type"] == "sound") names.insert(l["name"].get<std::string>());
  return names;
}

TEST(SoundTest, APlayedLevelIsHeardInTheTrace) {
  test::TempDir dir;
  const auto trace = dir.path() / "t.jsonl";
  auto r = test::runProgram("--headless --autoplay --levels 1 --data " + (dir.path() / "data").string() + " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto names = soundsOf(test::readLines(trace));
  for (const char* name : {"music", "tap", "gate_gain", "climber_lost", "clash", "boss_hit", "win"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_FALSE(names.count("lose"));
  // One jingle, in the frame the pass screen is shown.
  std::vector<int> winFrames, outcomeFrames;
  // The set of names has no frames in it, so the trace is gone through again to collect them.
  for (auto& l : test::readLines(trace)) {
    if (l["type"] == "sound" && l["name"] == "win") winFrames.push_back(l["frame"].get<int>());
    if (l["type"] == "outcome") outcomeFrames.push_back(l["frame"].get<int>());
  }
  // Comparing the whole lists checks the number of jingles and their frames at once; a jingle one
  // frame late fails.
  EXPECT_EQ(winFrames, outcomeFrames);
  // Two empty lists would be equal too, so the count is pinned separately.
  EXPECT_EQ(winFrames.size(), 1u);
}

TEST(SoundTest, TheSoundSwitchIsKeptAndALostLevelSoundsSo) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  // The switch under PLAY (270, 200), then L (with --debug-keys) loses the level.
  const auto input = dir.write("input.jsonl",
                               "{\"frame\":40,\"down\":true,\"held\":true,\"x\":270,\"y\":200}\n"
                               "{\"frame\":41,\"up\":true,\"held\":false}\n"
                               "{\"frame\":50,\"keys\":[\"l\"]}\n");
  const auto trace = dir.path() / "t.jsonl";
  // Ending at frame 130 leaves 80 frames after the key for the loss to be played out and traced.
  auto r = test::runProgram("--headless --debug-keys --frames 130 --data " + data.string() + " --input " + input.string() +
                            " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto names = soundsOf(test::readLines(trace));
  EXPECT_TRUE(names.count("tap"));
  // The loss comes after the switch was tapped, so this also shows that the trace names sounds
  // while they are muted.
  EXPECT_TRUE(names.count("lose"));
  // The store is opened only after the program has exited, so the value comes from what it saved.
  // The default of -1 tells a key that was never written from a stored 0.
  platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
  EXPECT_EQ(prefs.getInt("SOUND_MUTED", -1), 1);
}

TEST(SoundTest, AWindowProducesRealSamples) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  test::TempDir dir;
  const auto samples = dir.path() / "audio.raw";
  const std::string command =
#ifdef __SANITIZE_ADDRESS__
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
#endif
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + samples.string() + " xvfb-run -a -s '-screen 0 600x1000x24' " +
      std::string(SWARMCLIMB_BINARY) + " --autoplay --frames 90 --data " + (dir.path() / "data").string() + " >" +
      (dir.path() / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(samples, std::ios::binary);
  std::vector<std::int16_t> pcm;
  // Takes two bytes at a time; a read that comes up short ends the loop without adding a sample.
  // If the file could not be opened, the list stays empty and the size check fails.
  for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) pcm.push_back(s);
  EXPECT_GT(pcm.size(), 1000u);
  // A long run of silence would pass the size check, so at least one sample must differ from zero,
  // which holds in either byte order.
  EXPECT_TRUE(std::any_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; })) << "the music is heard";
}

}  // namespace
