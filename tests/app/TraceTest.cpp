#include "app/Trace.hpp"
#include "engine/core/World.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

// Log text can carry a name from outside in broken UTF-8: its line is written with the bad
// bytes replaced, and the run goes on.
TEST(TraceTest, ALogLineWithBrokenUtf8IsWrittenReplaced) {
  test::TempDir dir;
  const auto file = dir.path() / "t.jsonl";
  engine::World world;
  {
    app::Trace trace(file.string(), world);
    platform::log::warning("the picture {} is gone", std::string("pic\xff.png"));
    EXPECT_TRUE(trace.ok());
  }
  const auto lines = test::readLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["type"], "log");
  EXPECT_EQ(lines[0]["text"], "the picture pic\xEF\xBF\xBD.png is gone");
}

}  // namespace
