// The real program, run headless: exit status, trace lines and the scene dump.
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

using test::readLines;
using test::runProgram;

// The run gets a data folder of its own inside the temporary directory, so no stored state from
// another run can change which scene comes first.
TEST(ProgramTest, HeadlessRunWritesTheBootSceneToTheTrace) {
  test::TempDir dir;
  const auto trace = dir.path() / "t.jsonl";
  auto r = runProgram("--headless --frames 60 --data " + (dir.path() / "data").string() + " --trace " + trace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = readLines(trace);
  // Finds the first scene line only; later scene lines may follow within the 60 frames and are not
  // looked at.
  auto scene = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["type"] == "scene"; });
  ASSERT_NE(scene, lines.end());
  EXPECT_EQ((*scene)["build_index"], 0);
  EXPECT_EQ((*scene)["name"], "boot");
  for (auto& l : lines) {
    EXPECT_TRUE(l["frame"].is_number_integer()) << l;
    EXPECT_TRUE(l["time"].is_number()) << l;
  }
}

// The expected text spans a line break, so it pins the layout too: an object is indented by two
// spaces, and its component follows on the next line with four.
TEST(ProgramTest, DumpPrintsTheTree) {
  auto r = runProgram("--headless --dump assets/scenes/boot.json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene boot"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Main Camera\n    [Transform] {\"localPosition\":[0.0,1.0,-10.0]"), std::string::npos) << r.out;
}

// Status 2 stands for a command line that cannot be used as given, status 1 for well-formed
// options whose file cannot be used. Each case also checks the message, since several share a
// status.
TEST(ProgramTest, ExitStatusSaysWhatWentWrong) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--frames", 2, "--frames needs a value"},
      {"--frames ten", 2, "--frames needs a whole number"},
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--dump /etc/hostname", 1, "is not a file inside the asset folder"},
      {"--headless --trace /nonexistent-dir/t.jsonl --frames 1", 1, "cannot write the trace file"},
      {"--headless --screenshot x.png", 2, "--screenshot needs the window"},
      {"--headless --shot-at 1:x.png", 2, "--shot-at needs the window"},
      {"--headless --input /nonexistent-dir/in.jsonl", 1, "in.jsonl"},
  };
  for (auto& c : cases) {
    auto r = runProgram(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST(ProgramTest, LoggingInKeepsTheProfileAndSharingIsRecorded) {
  test::TempDir dir;
  // Four opaque RGBA pixels, 2 x 2 x 4 = 16 bytes: red, green, blue and white. All differ, so
  // swapped rows, columns or channels would show in the final comparison.
  platform::files::Image face{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  std::string error;
  const auto png = platform::files::encodePng(face, error);
  ASSERT_TRUE(platform::files::writeFileAtomic(dir.path() / "ada.png", png, error)) << error;
  const auto profile = dir.write("ada.json", R"({"id": "1001", "name": "Ada", "email": "ada@example.org", "picture": "ada.png"})");
  // Two taps at the same height, each pressed for one frame: x 366 at frame 10, x 470 at frame 30.
  // The last release, at frame 31, leaves time before the run ends at 60.
  const auto input = dir.write("taps.jsonl", R"({"frame": 10, "down": true, "held": true, "x": 366, "y": 804}
{"frame": 11, "up": true, "held": false}
{"frame": 30, "down": true, "held": true, "x": 470, "y": 804}
{"frame": 31, "up": true, "held": false}
)");
  const auto data = dir.path() / "data";
  auto r = runProgram("--headless --frames 60 --data " + data.string() + " --social-profile " + profile.string() +
                      " --input " + input.string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Login Successful"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ShareLink success!"), std::string::npos) << r.out;

  {
    // Read after the program has exited, so the values come from disk. The token is the profile's
    // id.
    platform::prefs::PreferenceStore prefs(data / platform::prefs::PreferenceStore::fileName);
    EXPECT_EQ(prefs.getString("FACEBOOK_USER_ACCESS_TOKEN"), "1001");
    EXPECT_EQ(prefs.getString("FACEBOOK_USER_NAME"), "Ada");
    EXPECT_EQ(prefs.getString("FACEBOOK_USER_EMAIL"), "ada@example.org");
  }
  auto stored = platform::files::readFile(data / "userFacebookInfoFolder" / "userFacebookProfilePicture.png", error);
  ASSERT_TRUE(stored) << error;
  auto picture = platform::files::decodePng(*stored, error);
  ASSERT_TRUE(picture) << error;
  // Pixels are compared, not file bytes, so the picture may be encoded anew when stored.
  EXPECT_EQ(picture->rgba, face.rgba);

  // A second process reads the same data folder, so the entries must have outlived the first.
  auto outbox = runProgram("--outbox --data " + data.string());
  ASSERT_EQ(outbox.status, 0) << outbox.out;
  for (const char* type : {"\"attribution_start\"", "\"app_activation\"", "\"share_link\""})
    EXPECT_NE(outbox.out.find(type), std::string::npos) << type << "\n" << outbox.out;
}

}  // namespace
