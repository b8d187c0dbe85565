// The program in a real window on a virtual display: it draws, and the screenshots show it.
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

#ifdef __SANITIZE_ADDRESS__
// The GL driver and the desktop bus keep a few bytes until exit, and the driver is unloaded
// before the leak check, so its blocks cannot be told from ours: leaks are checked by the
// headless runs; this one still checks every access.
constexpr const char* kSanitizerOptions = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
#else
constexpr const char* kSanitizerOptions = "";
#endif

bool haveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the program in a window on a fresh virtual display; true when it exits with 0.
::testing::AssertionResult runInWindow(const test::TempDir& dir, const std::string& args) {
  const std::string command = std::string(kSanitizerOptions) + "xvfb-run -a -s '-screen 0 600x1000x24' " +
                              std::string(SWARMCLIMB_BINARY) + " " + args + " >" + (dir.path() / "out.txt").string() + " 2>&1";
  if (std::system(command.c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << command;
}

std::optional<platform::files::Image> readImage(const std::filesystem::path& file) {
  std::string error;
  auto bytes = platform::files::readFile(file, error);
  if (!bytes) return std::nullopt;
  return platform::files::decodePng(*bytes, error);
}

TEST(WindowTest, ScreenshotShowsTheBootScene) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto shot = dir.path() / "boot.png";
  ASSERT_TRUE(runInWindow(dir, "--frames 3 --data " + (dir.path() / "data").string() + " --screenshot " + shot.string()));

  auto image = readImage(shot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  // The sky and the white title: more than one colour, and white in the middle band.
  std::set<std::uint32_t> colours;
  bool white = false;
  for (int y = 440; y < 520; ++y)
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * image->width + x) * 4)];
      colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
      white = white || (p[0] > 240 && p[1] > 240 && p[2] > 240);
    }
  EXPECT_GT(colours.size(), 2u);
  EXPECT_TRUE(white) << "the title is drawn";
}

// Timed shots step the window by a fixed 1/60 s, so the level scene loads on the same frame as
// in a headless run (frame 30); the shots come in time order whatever the order given, and the
// run, with neither --frames nor --levels, ends after the last one.
TEST(WindowTest, TimedShotsCatchTheMomentsAHeadlessTraceNames) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto boot = dir.path() / "boot.png", level = dir.path() / "level.png", trace = dir.path() / "t.jsonl";
  ASSERT_TRUE(runInWindow(dir, "--data " + (dir.path() / "data").string() + " --trace " + trace.string() + " --shot-at 1.0:" +
                                   level.string() + " --shot-at 0.25:" + boot.string()));

  auto lines = test::readLines(trace);
  std::vector<nlohmann::json> scenes = test::ofType(lines, "scene", {"frame", "build_index"});
  EXPECT_EQ(scenes, (std::vector<nlohmann::json>{{{"frame", 0}, {"build_index", 0}}, {{"frame", 30}, {"build_index", 1}}}));

  std::string error;
  auto first = readImage(boot), second = readImage(level);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->width, 540);
  EXPECT_NE(first->rgba, second->rgba) << "the splash, then the level's start screen";

  // A run that --frames ends before a shot is due says so and fails.
  const auto late = dir.path() / "late.png";
  EXPECT_FALSE(runInWindow(dir, "--frames 6 --data " + (dir.path() / "data").string() + " --shot-at 9:" + late.string()));
  EXPECT_FALSE(std::filesystem::exists(late));
  const auto bytes = platform::files::readFile(dir.path() / "out.txt", error).value_or(platform::files::Bytes{});
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("swarmclimb: no screenshot " + late.string() + ": the run ended at 0.10 s, before 9 s of game time"),
            std::string::npos);
}

// A window asked for fixed steps plays the very frames of a headless run, whatever the display's
// rate: the browser's frame budget is measured on the frames the native benchmark measures.
TEST(WindowTest, AFixedStepWindowPlaysTheHeadlessRunFrameForFrame) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto shown = dir.path() / "window.jsonl", headless = dir.path() / "headless.jsonl";
  const std::string run = "--autoplay --frames 600 --trace ";
  ASSERT_TRUE(runInWindow(dir, "--fixed-step " + run + shown.string() + " --data " + (dir.path() / "a").string()));
  const auto r = test::runProgram("--headless " + run + headless.string() + " --data " + (dir.path() / "b").string());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = test::readLines(shown);
  // A window also opens the sound device, which a virtual display may lack.
  std::erase_if(lines, [](const nlohmann::json& l) { return l.value("text", "").starts_with("no sound:"); });
  EXPECT_EQ(lines, test::readLines(headless));
  EXPECT_FALSE(test::ofType(lines, "crowd", {"count"}).empty()) << "the bot's climb passed a gate";
}

// A player whose progress cannot be kept is told so on screen: a strip along the bottom edge,
// over the level. /proc takes no new files, not even from root.
TEST(WindowTest, AFolderThatTakesNoSavesIsShownOnScreen) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  auto bottomIsRed = [&](const std::string& data) {
    const auto shot = dir.path() / "shot.png";
    EXPECT_TRUE(runInWindow(dir, "--data " + data + " --shot-at 1.0:" + shot.string()));
    auto image = readImage(shot);
    if (!image) return false;
    int red = 0, all = 0;
    for (int y = image->height - 60; y < image->height - 20; ++y)
      for (int x = 0; x < image->width; x += 4, ++all) {
        const std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * image->width + x) * 4)];
        red += p[0] > 2 * p[1] && p[0] > 2 * p[2];
      }
    return red * 10 > all * 8;
  };
  EXPECT_FALSE(bottomIsRed((dir.path() / "data").string())) << "a level's bottom edge, with saving";
  EXPECT_TRUE(bottomIsRed("/proc/self")) << "the strip saying progress is not being saved";
}

// The bot plays in a window that the desktop asks to close (SIGTERM, as from the close button's
// quit event): the run ends at once, cleanly, and the end-of-run screenshot is still taken.
TEST(WindowTest, ABotInAWindowStillQuitsWhenTheDesktopAsks) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto shot = dir.path() / "quit.png", trace = dir.path() / "t.jsonl";
  // Sent once the level has loaded, so SDL is up and turns the signal into its quit event.
  const auto script = dir.path() / "quit.sh";
  {
    std::ofstream out(script);
    out << SWARMCLIMB_BINARY << " --autoplay --data " << (dir.path() / "data").string() << " --trace " << trace.string()
        << " --screenshot " << shot.string() << " & p=$!\n"
        << "for i in $(seq 600); do grep -q '\"build_index\":1' " << trace.string() << " 2>/dev/null && break; sleep 0.1; done\n"
        << "kill -TERM $p\nwait $p\n";
  }
  const std::string command = std::string(kSanitizerOptions) + "timeout -s KILL 120 xvfb-run -a -s '-screen 0 600x1000x24' sh " +
                              script.string() + " >" + (dir.path() / "out.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(readImage(shot)) << "the screenshot of the last frame";
}

// The overview is one tall picture of the whole wall: the boss (purple) at the top, the first
// climber (blue) at the bottom, and no screens over it.
TEST(WindowTest, TheOverviewShowsTheWallFromTheFirstClimberUpToTheBoss) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto shot = dir.path() / "overview.png";
  ASSERT_TRUE(runInWindow(dir, "--level scenes/level2.json --overview --data " + (dir.path() / "data").string() +
                                   " --screenshot " + shot.string()));
  auto image = readImage(shot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_GT(image->height, 2 * 960);
  // The share of rows, from the top, in which a colour shows.
  auto rowsWith = [&](auto colour, double from, double to) {
    int found = 0;
    for (int y = static_cast<int>(from * image->height); y < static_cast<int>(to * image->height); ++y)
      for (int x = 0; x < image->width; ++x) {
        const std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * image->width + x) * 4)];
        if (colour(p[0], p[1], p[2])) {
          ++found;
          break;
        }
      }
    return found;
  };
  auto purple = [](int r, int g, int b) { return b > 140 && r > 80 && g < 90 && b - g > 80; };
  auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g > 70 && g < 170; };
  auto startButton = [](int r, int g, int b) { return r > 90 && r < 110 && g > 190 && g < 215 && b > 100 && b < 125; };
  EXPECT_GT(rowsWith(purple, 0, 0.1), 20);
  EXPECT_EQ(rowsWith(purple, 0.5, 1), 0);
  EXPECT_GT(rowsWith(blue, 0.95, 1), 10);
  EXPECT_EQ(rowsWith(startButton, 0, 1), 0);
}

}  // namespace
