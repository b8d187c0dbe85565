// A host that owns the loop (the browser's animation-frame callback) drives a run one frame
// per call: each call plays exactly one frame, the run ends on the call that played its last,
// and a failure at any step is final.
#include "app/LevelFigures.hpp"
#include "app/Session.hpp"
#include "game/GameManager.hpp"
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

app::Options botRun(const test::TempDir& dir) {
  app::Options options = headless(dir);
  options.autoplay = true;
  return options;
}

TEST(SessionTest, EachCallPlaysOneFrameAndTheRunIsTheProgramsOwn) {
  test::TempDir dir;
  auto options = botRun(dir);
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

// The frame budget is judged on the boss fight's frames: each level's run of them starts with
// the first frame begun with the crowd at the top and ends with the frame that showed the outcome.
TEST(SessionTest, TheFinaleRunsFromTheTopReachedToTheOutcomeOfEachLevel) {
  test::TempDir dir;
  auto options = botRun(dir);
  options.levels = 2;
  app::Session session(options);
  ASSERT_TRUE(session.start());
  struct Finale {
    long first = -1, last = -1;
    std::size_t outcomesBeforeLast = 0, outcomesAfterLast = 0;
  };
  std::vector<Finale> finales;
  std::vector<long> firstFramesAtTop;
  bool atTop = false;
  for (long frame = 0;; ++frame) {
    const GameManager* manager = GameManager::live();
    const bool top = manager && manager->topreached;
    if (top && !atTop) firstFramesAtTop.push_back(frame);
    atTop = top;
    const bool finale = session.finaleUnderWay();
    const std::size_t outcomes = session.levels().size();
    const bool more = session.frame();
    if (finale) {
      if (finales.empty() || finales.back().last != frame - 1) finales.push_back({frame, frame});
      finales.back().last = frame;
      finales.back().outcomesBeforeLast = outcomes;
      finales.back().outcomesAfterLast = session.levels().size();
    }
    if (!more) break;
  }
  ASSERT_EQ(session.finish(), 0);
  ASSERT_EQ(session.levels().size(), 2u);
  ASSERT_EQ(finales.size(), 2u) << "one unbroken finale per level";
  ASSERT_EQ(firstFramesAtTop.size(), 2u);
  for (std::size_t level = 0; level < 2; ++level) {
    EXPECT_EQ(finales[level].first, firstFramesAtTop[level]) << "level " << level + 1;
    EXPECT_EQ(finales[level].outcomesBeforeLast, level) << "level " << level + 1;
    EXPECT_EQ(finales[level].outcomesAfterLast, level + 1) << "level " << level + 1 << "'s finale ends with its outcome";
    EXPECT_GT(finales[level].last, finales[level].first + 60) << "the boss fight lasts more than a second";
  }
}

// Runs in one process share nothing: the second plays what the first played, the warnings and
// notices of a fresh start included.
TEST(SessionTest, ARunInAProcessThatPlayedBeforeIsTheSame) {
  test::TempDir dir;
  std::vector<std::vector<nlohmann::json>> traces;
  for (const char* name : {"first", "second"}) {
    auto options = botRun(dir);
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
