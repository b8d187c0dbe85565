// The bot plays the level cycle headless; across the outcomes nothing piles up: every start of
// the same level holds the same objects, bodies, colliders and sequences, and resident memory
// after the last outcome is within 1 MB of after the fifth. Six outcomes normally (the cycle
// and its first level again), fifty with SWARMCLIMB_LONG=1 (./test --long).
#include "tests/support/LongRun.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(SoakTest, TheLevelCycleLeavesNothingBehind) {
  test::TempDir dir;
  const int outcomes = test::longRun() ? 50 : 6;
  const auto stats = dir.path() / "stats.jsonl";
  auto r = test::runProgram("--headless --autoplay --levels " + std::to_string(outcomes) + " --data " +
                            (dir.path() / "data").string() + " --stats " + stats.string());
  if (r.out.find("--autoplay is not available yet") != std::string::npos) GTEST_SKIP() << "this build has no bot";
  ASSERT_EQ(r.status, 0) << r.out;
  const auto lines = test::readLines(stats);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(outcomes)) << r.out;

  std::map<int, nlohmann::json> firstStart;  // build index -> counts at its first start
  for (const auto& line : lines) {
    const int scene = line["build_index"];
    ASSERT_GE(scene, 1) << line;
    auto [first, isNew] = firstStart.emplace(scene, line["level_start"]);
    if (!isNew) {
      EXPECT_EQ(line["level_start"], first->second) << "outcome " << line["outcome"] << " in scene " << scene;
    }
  }
  EXPECT_GE(firstStart.size(), 2u) << "the cycle moved on past the first level";

#ifndef __SANITIZE_ADDRESS__  // it holds freed memory back, so there only its leak check speaks
  const long fifth = lines[4]["rss_kib"], last = lines.back()["rss_kib"];
  EXPECT_GT(fifth, 0);
  EXPECT_LE(last - fifth, 1024) << "resident memory grew from " << fifth << " KiB to " << last << " KiB";
#endif
}

}  // namespace
