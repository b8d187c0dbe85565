// A host that owns the loop (the browser's animation-frame callback) drives a run one frame
// per call: each call plays exactly one frame, the run ends on the call that played its last,
// and a failure at any step is final.
#include "app/Session.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

app::Options headless(const test::TempDir& dir) {
  app::Options options;
  options.headless = true;
  options.dataDir = (dir.path() / "data").string();
  options.traceFile = (dir.path() / "t.jsonl").string();
  return options;
}

TEST(SessionTest, EachCallPlaysOneFrameAndTheRunIsTheProgramsOwn) {
  test::TempDir dir;
  auto options = headless(dir);
  options.autoplay = true;
  options.frames = 400;
  app::Session session(options);
  ASSERT_TRUE(session.start());
  long calls = 1;
  while (session.frame()) ++calls;
  EXPECT_EQ(calls, 400) << "the call that played the last frame said so";
  EXPECT_FALSE(session.frame()) << "an ended run stays ended";
  EXPECT_EQ(session.finish(), 0);

  const auto programTrace = dir.path() / "program.jsonl";
  const auto r = test::runProgram("--headless --autoplay --frames 400 --data " + (dir.path() / "data2").string() +
                                  " --trace " + programTrace.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto lines = test::readLines(dir.path() / "t.jsonl");
  EXPECT_EQ(lines, test::readLines(programTrace));
  EXPECT_GT(lines.size(), 4u) << "the bot's climb was played, not only the boot";
}

// Runs in one process share nothing: the second plays what the first played, the warnings and
// notices of a fresh start included.
TEST(SessionTest, ARunInAProcessThatPlayedBeforeIsTheSame) {
  test::TempDir dir;
  std::vector<std::vector<nlohmann::json>> traces;
  for (const char* name : {"first", "second"}) {
    auto options = headless(dir);
    options.autoplay = true;
    options.frames = 90;
    options.dataDir = (dir.path() / name).string();
    options.traceFile = (dir.path() / (std::string(name) + ".jsonl")).string();
    app::Session session(options);
    ASSERT_TRUE(session.start());
    while (session.frame()) {
    }
    EXPECT_EQ(session.finish(), 0);
    traces.push_back(test::readLines(*options.traceFile));
  }
  EXPECT_EQ(traces[1], traces[0]);
  EXPECT_GT(traces[0].size(), 4u) << "the first level was loaded";
}

TEST(SessionTest, AFailedStartEndsTheRunWithItsStatus) {
  test::TempDir dir;
  auto options = headless(dir);
  options.dataDir = dir.write("data", "not a folder").string();
  app::Session session(options);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(session.start());
  EXPECT_FALSE(session.frame());
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "swarmclimb: cannot create the data folder " + *options.dataDir + ": Not a directory\n");
}

}  // namespace
