// The program in a real window on a virtual display: it draws, and the screenshot shows it.
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(WindowTest, ScreenshotShowsTheBootScene) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir;
  const auto shot = dir.path() / "boot.png";
  const std::string command = std::string(kSanitizerOptions) + "xvfb-run -a -s '-screen 0 600x1000x24' " + std::string(SWARMCLIMB_BINARY) + " --frames 3 --data " +
                              (dir.path() / "data").string() + " --screenshot " + shot.string() + " >" +
                              (dir.path() / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::string error;
  auto bytes = platform::files::readFile(shot, error);
  ASSERT_TRUE(bytes) << error;
  auto image = platform::files::decodePng(*bytes, error);
  ASSERT_TRUE(image) << error;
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

}  // namespace
