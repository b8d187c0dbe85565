#include "engine/core/World.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PrimaryPointer.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace engine;

namespace {

// Runs `frames` frames of a world with the source, returning what game code saw each frame.
std::vector<InputFrame> play(std::unique_ptr<InputSource> source, int frames, const std::function<void(int)>& beforeFrame = {},
                             const std::filesystem::path& record = {}) {
  World world;
  Input& input = Input::install(world, std::move(source));
  std::string error;
  if (!record.empty()) {
    EXPECT_TRUE(input.record(record, error)) << error;
  }
  std::vector<InputFrame> seen;
  for (int f = 0; f < frames; ++f) {
    if (beforeFrame) beforeFrame(f);
    world.frame(1.0f / 60);
    InputFrame now;
    now.down = Input::pointerDown();
    now.held = Input::pointerHeld();
    now.up = Input::pointerUp();
    now.position = Input::pointerPosition();
    now.width = Input::screenWidth();
    now.height = Input::screenHeight();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
      if (Input::keyDown(static_cast<Key>(k))) now.pressKey(static_cast<Key>(k));
    seen.push_back(now);
  }
  return seen;
}

TEST(Input, RecordThenReplayGivesTheSameFrames) {
  const auto file = std::filesystem::path(testing::TempDir()) / "record_replay.jsonl";
  auto bot = std::make_unique<BotInput>();
  BotInput& b = *bot;
  auto recorded = play(std::move(bot), 12, [&](int f) {
    switch (f) {
      case 1: b.press({100, 200}); break;
      case 3: b.moveTo({150.5f, 210}); break;
      case 5: b.release(); break;
      case 7: b.tap({270, 480}); b.pressKey(Key::Z); break;
      case 8: b.setScreenSize(1080, 1920); break;
      case 9: b.pressKey(Key::X); b.press({10, 10}); break;
    }
  }, file);

  std::string error;
  auto replay = ScriptedInput::load(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(play(std::move(replay), 12), recorded);
  // Only frames with news get a line: 0 (the start), 1, 3, 5, 7, 8 and 9.
  const std::string text = test::readText(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
  EXPECT_TRUE(recorded[7].down && recorded[7].up && !recorded[7].held);
  EXPECT_TRUE(recorded[7].keyDown(Key::Z));
}

TEST(Input, SparseScriptCarriesThePointerAndNotTheEdges) {
  std::string error;
  auto script = ScriptedInput::parse(
      "{\"frame\":1,\"down\":true,\"held\":true,\"x\":100,\"y\":50,\"keys\":[\"z\"]}\n"
      "\n"
      "{\"frame\":4,\"x\":160}\n"
      "{\"frame\":6,\"up\":true,\"held\":false}\n",
      "taps.jsonl", error);
  ASSERT_TRUE(script) << error;
  auto frames = play(std::move(script), 8);
  EXPECT_FALSE(frames[0].held);
  EXPECT_TRUE(frames[1].down && frames[1].held && frames[1].keyDown(Key::Z));
  EXPECT_TRUE(!frames[2].down && frames[2].held && !frames[2].keyDown(Key::Z));
  EXPECT_EQ(frames[3].position, glm::vec2(100, 50));
  EXPECT_EQ(frames[4].position, glm::vec2(160, 50));
  EXPECT_TRUE(frames[6].up && !frames[6].held);
  EXPECT_TRUE(!frames[7].up && !frames[7].held);
}

struct BadScript {
  const char* text;
  const char* error;
};

TEST(Input, BadScriptsNameTheFileLineAndFault) {
  const BadScript cases[] = {
      {"{\"frame\":0}\n{\"frame\":0}\n", "in.jsonl:2: frame 0 comes after frame 0; frames must increase"},
      {"{\"held\":true}\n", "in.jsonl:1: \"frame\" must be a frame index"},
      {"{\"frame\":0,\"keys\":[\"f13\"]}\n", "in.jsonl:1: \"keys\": \"f13\" is not a key name"},
      {"{\"frame\":0,\"width\":0}\n", "in.jsonl:1: \"width\" must be a screen size"},
      {"{\"frame\":0,\"x\":\"left\"}\n", "in.jsonl:1: \"x\" must be a number of pixels"},
      {"{\"frame\":0,\"y\":1e39}\n", "in.jsonl:1: \"y\" must be a number of pixels (-65535 to 65535)"},  // past float
      {"{\"frame\":0,\"x\":-70000}\n", "in.jsonl:1: \"x\" must be a number of pixels"},
      {"{\"frame\":0,\"pressed\":true}\n", "in.jsonl:1: unknown key \"pressed\""},
      {"{\"frame\":0}\nnot json\n", "in.jsonl:2: not a JSON object"},
      {"{\"frame\":0,\"x\":2222E22222}\n", "in.jsonl:1: not a JSON object"},  // a number JSON cannot hold
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::parse(c.text, "in.jsonl", error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(Input, MissingScriptFileIsReported) {
  std::string error;
  EXPECT_FALSE(ScriptedInput::load("/nonexistent/in.jsonl", error));
  EXPECT_NE(error.find("/nonexistent/in.jsonl: cannot read the input file"), std::string::npos);
}

TEST(PrimaryPointer, MouseAndFirstFingerDriveOnePointer) {
  PrimaryPointer p;
  p.fingerDown(7, {10, 10});
  p.fingerDown(8, {500, 500});  // a second finger is ignored
  auto f = p.endFrame();
  EXPECT_TRUE(f.down && f.held);
  EXPECT_EQ(f.position, glm::vec2(10, 10));

  p.fingerMove(8, {400, 400});
  p.fingerMove(7, {20, 10});
  p.mouseDown({300, 300});  // already pressed by the finger: no new edge, finger keeps the position
  f = p.endFrame();
  EXPECT_TRUE(!f.down && f.held);
  EXPECT_EQ(f.position, glm::vec2(20, 10));

  p.fingerUp(7, {20, 10});  // the mouse still presses
  f = p.endFrame();
  EXPECT_TRUE(f.held && !f.up);

  p.mouseUp({30, 30});
  f = p.endFrame();
  EXPECT_TRUE(f.up && !f.held);
  EXPECT_EQ(f.position, glm::vec2(30, 30));

  p.fingerUp(8, {400, 400});  // the ignored finger lifting is no event
  p.mouseDown({5, 5});
  p.mouseUp({5, 5});  // a click inside one frame
  f = p.endFrame();
  EXPECT_TRUE(f.down && f.up && !f.held);
  f = p.endFrame();
  EXPECT_TRUE(!f.down && !f.up && !f.held);
}

// Two thumbs: when the driving finger lifts while another is down, the earliest one still down
// takes over in the same frame as a lift and a new press where it is, so the climb goes on and
// the steering starts afresh from that finger; the last finger up releases the pointer.
TEST(PrimaryPointer, AFingerStillDownTakesOverWhenTheDrivingOneLifts) {
  PrimaryPointer p;
  p.fingerDown(7, {10, 10});
  p.endFrame();
  p.fingerDown(8, {500, 500});
  p.fingerDown(9, {900, 900});
  p.fingerMove(8, {400, 500});  // not driving: the pointer stays with finger 7
  auto f = p.endFrame();
  EXPECT_TRUE(!f.down && !f.up && f.held);
  EXPECT_EQ(f.position, glm::vec2(10, 10));

  p.fingerUp(7, {12, 10});
  f = p.endFrame();
  EXPECT_TRUE(f.up && f.down && f.held) << "a lift and a new press in one frame";
  EXPECT_EQ(f.position, glm::vec2(400, 500)) << "the earliest finger still down, where it is now";

  p.fingerMove(9, {800, 800});
  p.fingerMove(8, {420, 500});
  f = p.endFrame();
  EXPECT_TRUE(!f.down && !f.up && f.held);
  EXPECT_EQ(f.position, glm::vec2(420, 500));

  p.fingerUp(9, {800, 800});  // a finger that does not drive lifts: no event
  f = p.endFrame();
  EXPECT_TRUE(!f.down && !f.up && f.held);
  p.fingerUp(8, {420, 500});
  f = p.endFrame();
  EXPECT_TRUE(f.up && !f.down && !f.held);
}

}  // namespace
