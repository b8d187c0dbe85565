/*
 * Checks layout, fill, clicks and the pointer state left to game code against exact values. Input
 * is scripted, either through a BotInput that the fixture steers or through a queue of raw frames,
 * and it takes effect when world.frame() samples it. A pointer test therefore sets the input, runs
 * a frame and only then looks at the result. Tests on the fixture share its canvas and button
 * layout, while the raw-frame test builds the same button in a new world for each case.
 */
#include "engine/core/World.hpp"
#include "engine/input/BotInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A 540x960 layout on a 1080x1920 phone: every canvas unit is two pixels.
struct Screen : ::testing::Test {
  World world;
  BotInput* bot = nullptr;
  GameObject* canvas = nullptr;

  // The raw pointer is taken before the move, which leaves the local unique_ptr empty; from then
  // on `bot` only borrows the source.
  Screen() {
    auto source = std::make_unique<BotInput>();
    bot = source.get();
    bot->setScreenSize(1080, 1920);
    Input::install(world, std::move(source));
    UiSystem::install(world);
    canvas = &world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    world.frame(1.0f / 60);  // the screen size arrives with the first sample
  }

  // A button at the bottom centre: canvas units (170, 50)-(370, 150), pixels (340, 100)-(740, 300).
  Button& button(const char* name, int* clicks, Transform* parent = nullptr) {
    GameObject& go = world.createObject(name, parent ? parent : &canvas->transform());
    auto& rt = go.addComponent<RectTransform>();
    // Both anchors sit at unit (270, 0) and the offset moves the centre to (270, 100). Half the
    // size to each side then gives 170 to 370 across and 50 to 150 up.
    rt.anchorMin = rt.anchorMax = {0.5f, 0.0f};
    rt.size = {200, 100};
    rt.offset = {0, 100};
    Button& b = go.addComponent<Button>();
    // The lambda keeps the pointer, so the int behind it has to outlive each frame that could
    // still click this button.
    b.onClick.addListener([clicks] { ++*clicks; });
    return b;
  }

  // Press, move and release get a frame each, so the button sees the pointer reach `up` while it
  // is still held, before the release is reported there.
  void tapAcross(glm::vec2 down, glm::vec2 up) {
    bot->press(down);
    world.frame(1.0f / 60);
    bot->moveTo(up);
    world.frame(1.0f / 60);
    bot->release();
    world.frame(1.0f / 60);
  }
};

TEST_F(Screen, RectTransformLayoutIsScaledToTheScreen) {
  int clicks = 0;
  Button& b = button("Start", &clicks);
  EXPECT_EQ(b.getComponent<RectTransform>()->screenRect(), (Rect{{340, 100}, {740, 300}}));

  GameObject& panel = world.createObject("Panel", &canvas->transform());
  auto& stretched = panel.addComponent<RectTransform>();
  // With the anchors apart, size is added to the span between them: 540 - 20 = 520 by 960 - 20 =
  // 940 units. Centred, that is (10, 10)-(530, 950), which doubles to the pixels expected below.
  stretched.anchorMin = {0, 0};
  stretched.anchorMax = {1, 1};
  stretched.size = {-20, -20};  // inset 10 units on every side
  EXPECT_EQ(stretched.screenRect(), (Rect{{20, 20}, {1060, 1900}}));
}

struct Press {
  const char* name;
  glm::vec2 down, up;
  bool interactable;
  int clicks;
};

// GoogleTest finds this overload by argument lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class ButtonPresses : public Screen, public ::testing::WithParamInterface<Press> {};

// Both ends have to lie in (340, 100)-(740, 300). The corners count as inside, as OnTheEdge shows,
// while x = 900 is past 740 and y = 400 is above 300. Whatever the outcome, the button must not
// stay pressed after the release.
TEST_P(ButtonPresses, ClickOnlyWhenPressedAndReleasedInside) {
  int clicks = 0;
  Button& b = button("Start", &clicks);
  b.interactable = GetParam().interactable;
  tapAcross(GetParam().down, GetParam().up);
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_FALSE(b.pressed());
}

// The lambda makes each name part of a test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ui, ButtonPresses,
                         ::testing::Values(Press{"Inside", {540, 200}, {560, 210}, true, 1},
                                           Press{"OnTheEdge", {340, 100}, {740, 300}, true, 1},
                                           Press{"Outside", {540, 400}, {540, 400}, true, 0},
                                           Press{"ReleasedOutside", {540, 200}, {900, 200}, true, 0},
                                           Press{"PressedOutsideReleasedInside", {100, 200}, {540, 200}, true, 0},
                                           Press{"NotInteractable", {540, 200}, {540, 200}, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screen, TapInsideOneFrameClicksAndPressedLookFollowsThePointer) {
  int clicks = 0;
  Button& b = button("Start", &clicks);
  // Down and up arrive in one sample here, so comparing the held state from frame to frame would
  // miss this tap.
  bot->tap({540, 200});
  world.frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  bot->press({540, 200});
  world.frame(1.0f / 60);
  EXPECT_TRUE(b.pressed());
  // The pointer stays held but leaves the button, as 900 is past the right edge at 740; the
  // pressed look must go without waiting for the release.
  bot->moveTo({900, 200});
  world.frame(1.0f / 60);
  EXPECT_FALSE(b.pressed());
}

// Both buttons cover (540, 200), and the one under the later panel has to win. The counters run on
// through both halves, so `over` still being 1 at the end shows that the second tap did not reach
// the hidden button.
TEST_F(Screen, TopButtonTakesThePressAndHiddenPanelsTakeNone) {
  int under = 0, over = 0;
  button("Under", &under);
  GameObject& panel = world.createObject("Panel", &canvas->transform());
  button("Over", &over, &panel.transform());
  tapAcross({540, 200}, {540, 200});
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);

  panel.setActive(false);
  tapAcross({540, 200}, {540, 200});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
}

class Counter final : public Component {
  SWARM_COMPONENT(Counter)
  int n = 0;
  // The persistent listener finds the increment by this string, so it has to match the name given
  // to addPersistentListener.
  void methods(MethodVisitor& v) override { v.method("count", [this] { ++n; }); }
};

TEST_F(Screen, ButtonClickRunsPersistentListenersByName) {
  int clicks = 0;
  Button& b = button("Retry", &clicks);
  auto& counter = world.createObject("Flow").addComponent<Counter>();
  b.onClick.addPersistentListener(counter, "count");
  tapAcross({540, 200}, {540, 200});
  EXPECT_EQ(counter.n, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Screen, FillAmountStaysWithinZeroAndOne) {
  GameObject& bar = world.createObject("Progress", &canvas->transform());
  auto& rt = bar.addComponent<RectTransform>();
  rt.size = {100, 10};  // pixels (440, 950)-(640, 970)
  auto& image = bar.addComponent<Image>();
  image.fillMethod = FillMethod::Horizontal;
  // NAN needs its own case: it compares false with both bounds, so a plain clamp would let it
  // through instead of giving 0.
  const struct {
    float set, expect;
  } cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {1.7f, 1}, {NAN, 0}, {INFINITY, 1}};
  for (auto c : cases) {
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.expect) << c.set;
  }
  // The bar is 200 pixels wide, so a quarter is 50: 440 to 490 from the left, and 640 - 50 = 590
  // to 640 from the right.
  image.setFillAmount(0.25f);
  EXPECT_EQ(image.filledRect(), (Rect{{440, 950}, {490, 970}}));
  image.fillOrigin = FillOrigin::Right;
  EXPECT_EQ(image.filledRect(), (Rect{{590, 950}, {640, 970}}));
}


// Raw pointer frames, one a frame, as a device could report them.
class FrameQueue final : public InputSource {
public:
  std::vector<InputFrame> frames;
  // Frames go out in order; once they run out, the last one is carried on, so further world frames
  // do not index past the end.
  InputFrame next(int) override {
    if (at_ < frames.size()) last_ = frames[at_++];
    else last_ = last_.carried();
    return last_;
  }

private:
  std::size_t at_ = 0;
  InputFrame last_;
};

// Each frame brings the screen size too, because next() replaces the whole sample and the pixel
// layout depends on that size.
InputFrame pointer(bool down, bool held, bool up, glm::vec2 at) {
  InputFrame f;
  f.down = down;
  f.held = held;
  f.up = up;
  f.position = at;
  f.width = 1080;
  f.height = 1920;
  return f;
}

// The three flags are compared as one value, so a mismatch prints the complete state in words
// through operator<<.
struct Seen {
  bool down, held, up;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << (s.down ? "down " : "") << (s.held ? "held " : "") << (s.up ? "up" : "") << (s.down || s.held || s.up ? "" : "none");
}

TEST(InterfacePresses, APressThatBeginsOnTheInterfaceIsNotTheGames) {
  const glm::vec2 onButton{540, 200}, onPanel{540, 1500}, open{540, 900};
  using F = InputFrame;
  // When down and up share a frame, `held` tells their order: without it the frame is a tap, with
  // it an old press ended and a new one began. If the old press was on a button and the new one is
  // in play, the button gets its click and the game sees only the down.
  const Seen none{false, false, false}, down{true, true, false}, held{false, true, false}, up{false, false, true};
  const struct Case {
    const char* name;
    std::vector<F> frames;
    std::vector<Seen> game;  // what game code sees each frame
    int clicks;
  } cases[] = {
      {"held on a button and dragged off",
       {pointer(true, true, false, onButton), pointer(false, true, false, open), pointer(false, false, true, open)},
       {none, none, none},
       0},
      {"held on a panel", {pointer(true, true, false, onPanel), pointer(false, false, true, onPanel)}, {none, none}, 0},
      {"begun in play, let go on a button",
       {pointer(true, true, false, open), pointer(false, true, false, onButton), pointer(false, false, true, onButton)},
       {down, held, up},
       0},
      {"a tap on a button inside one frame", {pointer(true, false, true, onButton)}, {none}, 1},
      {"a tap in play inside one frame", {pointer(true, false, true, open)}, {{true, false, true}}, 0},
      {"a button released and play pressed in one frame",
       {pointer(true, true, false, onButton), pointer(true, true, true, open)},
       {none, down},
       1},
      {"play released and a button pressed in one frame",
       {pointer(true, true, false, open), pointer(true, true, true, onButton), pointer(false, false, true, onButton)},
       {down, up, none},
       1},
  };
  for (const Case& c : cases) {
    // Some cases end with the pointer still held; a new world keeps that press out of the next
    // case.
    World world;
    auto source = std::make_unique<FrameQueue>();
    source->frames = {pointer(false, false, false, open)};  // the screen size comes with a first frame
    source->frames.insert(source->frames.end(), c.frames.begin(), c.frames.end());
    Input::install(world, std::move(source));
    UiSystem::install(world);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = world.createObject("Panel", &canvas.transform());  // the top half
    auto& panelRect = panel.addComponent<RectTransform>();
    // The centre is at 0.75 * 960 = 720 units, and 240 either way gives 480 to 960, or pixels 960
    // to 1920. That takes in onPanel at y = 1500 and leaves `open` at y = 900 free.
    panelRect.anchorMin = {0, 0.75f};
    panelRect.anchorMax = {1, 0.75f};
    panelRect.size = {540, 480};
    panel.addComponent<Image>().blocksPointer = true;
    GameObject& go = world.createObject("Play", &canvas.transform());  // pixels (340, 100)-(740, 300)
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.0f};
    rt.size = {200, 100};
    rt.offset = {0, 100};
    int clicks = 0;
    go.addComponent<Button>().onClick.addListener([&clicks] { ++clicks; });
    // This uses up the leading empty frame, so pass i of the loop samples c.frames[i] and can be
    // compared with c.game[i].
    world.frame(1.0f / 60);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      world.frame(1.0f / 60);
      EXPECT_EQ((Seen{Input::pointerDown(), Input::pointerHeld(), Input::pointerUp()}), c.game[i]) << c.name << ", frame " << i;
    }
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(Screen, HiddenAndDecorativeImagesLeaveThePressToTheGame) {
  GameObject& panel = world.createObject("Panel", &canvas->transform());
  auto& rt = panel.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  auto& image = panel.addComponent<Image>();
  const struct {
    bool blocks, active, gameSees;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (auto c : cases) {
    image.blocksPointer = c.blocks;
    panel.setActive(c.active);
    bot->press({540, 900});
    world.frame(1.0f / 60);
    EXPECT_EQ(Input::pointerHeld(), c.gameSees) << c.blocks << c.active;
    // The release lets the next case begin a new press, since a press keeps the owner it had when
    // it began.
    bot->release();
    world.frame(1.0f / 60);
  }
}

}  // namespace
