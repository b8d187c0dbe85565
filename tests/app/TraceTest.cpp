#include "app/Trace.hpp"
#include "engine/core/World.hpp"
#include "game/LevelOutcomes.hpp"
#include "platform/outbox/Outbox.hpp"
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
  platform::outbox::Outbox outbox(platform::sqlite::Database::inMemory);
  {
    app::Trace trace(file.string(), world, outbox);
    platform::log::warning("the picture {} is gone", std::string("pic\xff.png"));
    EXPECT_TRUE(trace.ok());
  }
  const auto lines = test::readLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["type"], "log");
  EXPECT_EQ(lines[0]["text"], "the picture pic\xEF\xBF\xBD.png is gone");
}

// Every source the trace listens to reaches it as its kind of line; once the trace is gone,
// none of them writes to it (or to freed memory) again.
TEST(TraceTest, EachSourceWritesItsKindOfLineWhileTheTraceLives) {
  test::TempDir dir;
  const auto file = dir.path() / "t.jsonl";
  engine::World world;
  auto& scenes = world.sceneManager();
  scenes.setBuildList({"scenes/boot.json"});
  scenes.setBuilder([](engine::World&, const std::string&) -> std::optional<engine::BuiltScene> {
    return engine::BuiltScene{"boot", {}};
  });
  platform::outbox::Outbox outbox(platform::sqlite::Database::inMemory);
  auto tellAll = [&] {
    ASSERT_TRUE(scenes.loadNow(0));
    outbox.record("app_event", {{"name", "Level Start"}, {"value", 1.0}, {"params", {{"Level", 1}}}});
    outbox.record("attribution_event", {{"token", "abc123"}, {"revenue", 0.99}, {"currency", "EUR"}});
    LevelOutcomes::install(world).shown.notify({"pass", 3});
    platform::log::info("hello");
  };
  {
    app::Trace trace(file.string(), world, outbox);
    tellAll();
  }
  tellAll();
  std::vector<nlohmann::json> lines;
  for (auto line : test::readLines(file)) {
    line.erase("frame");
    line.erase("time");
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<nlohmann::json>{
                       {{"type", "scene"}, {"build_index", 0}, {"name", "boot"}},
                       {{"type", "app_event"}, {"name", "Level Start"}, {"value", 1.0}, {"params", {{"Level", 1}}}},
                       {{"type", "attribution_event"}, {"token", "abc123"}, {"revenue", 0.99}, {"currency", "EUR"}},
                       {{"type", "outcome"}, {"result", "pass"}, {"level_index", 3}},
                       {{"type", "log"}, {"level", "info"}, {"text", "hello"}},
                   }));
}

}  // namespace
