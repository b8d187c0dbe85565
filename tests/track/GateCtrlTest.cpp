// Gates against crowds of several sizes: crowd change, label, colours, its row, firing once.
#include "engine/core/Instantiate.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/Renderer.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/crowd/CrowdScene.hpp"
#include "track/GateCtrl.hpp"
#include "track/baloonscript.hpp"

#include <gtest/gtest.h>

namespace {

// Checks what a gate does to a crowd, mostly by handing the leader's collider straight to
// onTriggerEnter and partly by letting physics bring climbers into the volume. GateScene adds a
// code-built gate to the shared crowd scene; a table then varies kind, value and crowd size and
// compares label, panel, crowd size and rising label. The remaining tests cover the prefab, the
// log line, a paired row, simultaneous entry and the crowd cap. Label and panel have to be read
// before firing, because a fired gate switches itself off. The three colours differ, so a panel
// shows which material it took.
const engine::Color kIncrease{0.2f, 0.8f, 0.3f, 0.6f}, kDecrease{0.9f, 0.2f, 0.2f, 0.6f}, kSceneColour{1, 1, 1, 1};

// A gate of the wall built in code: trigger volume, panel, label holder with its label.
struct GateScene : test::CrowdScene {
  // Runs no frame itself, so the caller can still change the gate it gets back, for example to
  // fill pairedgates. The default height of 10 is well above a crowd that has not climbed, which
  // leaves firing to direct calls; pass a lower position to let physics do it.
  GateCtrl& makeGate(const std::string& name, bool additive, float value, glm::vec3 at = {0, 10, -0.5f}) {
    engine::GameObject& go = world.createObject(name);
    go.transform().setPosition(at);
    go.setLayer(physics.layers().find("Track"));
    go.addComponent<engine::BoxCollider>().setTrigger(true);
    engine::GameObject& panel = world.createObject("Panel", &go.transform());
    panel.addComponent<engine::Renderer>();
    engine::GameObject& holder = world.createObject("LabelHolder", &go.transform());
    holder.transform().setLocalPosition({0, 0.5f, -0.2f});
    auto& label = world.createObject("Label", &holder.transform()).addComponent<engine::WorldText>();
    // The marker shows whether the gate wrote its label: factors below 1 leave it standing, and
    // those cases expect "?" back.
    label.text = "?";
    auto& gate = go.addComponent<GateCtrl>();
    gate.gate = panel.transform();
    gate.additive = additive;
    gate.gatevalue = value;
    gate.increasemat.color = kIncrease;
    gate.decreasemat.color = kDecrease;
    gate.gatedetails = label;
    return gate;
  }
  engine::Label& label(GateCtrl& g) { return *g.gatedetails; }
  engine::Color panel(GateCtrl& g) { return g.gate->gameObject().getComponent<engine::Renderer>()->material.color; }
  // Copies flying off: top-level objects with a baloonscript.
  std::vector<baloonscript*> flying() {
    // Looks at root objects alone, so a baloonscript further down a hierarchy is not counted. The
    // pointers hold only while the copies exist, and a copy removes itself when its flight ends,
    // so read them before running more frames.
    std::vector<baloonscript*> out;
    for (engine::GameObject* go : world.roots())
      if (auto* b = go->getComponent<baloonscript>()) out.push_back(b);
    return out;
  }
};

// The crowd is set to crowd members before the contact and must have after members once the gate
// has fired; text and both colours are what the gate shows before that. The table fills the fields
// by position, so their order matters.
struct GateCase {
  const char* name;
  bool additive;
  float value;
  int crowd;
  int after;
  const char* text;  // "?" is the scene's own label, untouched
  engine::Color textColour;
  engine::Color panelColour;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class Gates : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gates, ChangeTheCrowdOnceAndShowTheirValue) {
  const GateCase& c = GetParam();
  GateScene scene;
  GateCtrl& gate = scene.makeGate("Gate", c.additive, c.value);
  scene.crowdOf(c.crowd);
  EXPECT_EQ(scene.label(gate).text, c.text);
  EXPECT_EQ(scene.label(gate).color, c.textColour);
  EXPECT_EQ(scene.panel(gate), c.panelColour);
  // Contacts are made by hand, so their number is exact. If the second one counted, AddFive would
  // end at 13 instead of 8.
  gate.onTriggerEnter(*scene.leader.maincol);
  gate.onTriggerEnter(*scene.leader.maincol);  // a second body in the same step
  scene.frame();
  EXPECT_EQ(static_cast<int>(scene.manager.playercrowd.size()), c.after);
  EXPECT_TRUE(gate.passed);
  EXPECT_FALSE(gate.gameObject().activeSelf());
  // The level is lost exactly when nobody is left, which here means SubtractMoreThanTheCrowdLoses
  // and TimesZeroLoses.
  EXPECT_EQ(scene.manager.gameover, c.after == 0);
  // An assertion that stops the test, because the next line indexes the first element. Even a gate
  // that leaves the crowd unchanged is spent and sends up its label, with "?" if that was never
  // replaced.
  ASSERT_EQ(scene.flying().size(), 1u) << "one rising label";
  EXPECT_EQ(scene.flying()[0]->gameObject().getComponentInChildren<engine::Label>()->text, c.text);
}

// Label colours the gate is expected to set: green for additions from zero up and for factors from
// 1 up, red for negative additions.
const engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

// Additions drop the fraction towards zero: 2.9 adds 2 and -3.7 takes 3. Factors fit the same rule
// applied to the change: 7 times 1.5 differs by 3.5, cut to 3, giving 10, and 7 times 0.5 loses 3,
// giving 4. Taking 9 from 4 stops at 0, and a negative factor leaves crowd, label and panel alone.
INSTANTIATE_TEST_SUITE_P(
    GateCtrl, Gates,
    ::testing::Values(GateCase{"AddFive", true, 5, 3, 8, "+5", kGreen, kIncrease},
                      GateCase{"AddTruncates", true, 2.9f, 3, 5, "+2", kGreen, kIncrease},
                      GateCase{"AddZero", true, 0, 3, 3, "+0", kGreen, kIncrease},
                      GateCase{"SubtractTruncates", true, -3.7f, 5, 2, "-3", kRed, kDecrease},
                      GateCase{"SubtractMoreThanTheCrowdLoses", true, -9, 4, 0, "-9", kRed, kDecrease},
                      GateCase{"Double", false, 2, 7, 14, "X2", kGreen, kIncrease},
                      GateCase{"OneAndAHalf", false, 1.5f, 7, 10, "X1", kGreen, kIncrease},
                      GateCase{"TimesOne", false, 1, 7, 7, "X1", kGreen, kIncrease},
                      GateCase{"Half", false, 0.5f, 7, 4, "?", kSceneColour, kDecrease},
                      GateCase{"TimesZeroLoses", false, 0, 7, 0, "?", kSceneColour, kDecrease},
                      GateCase{"NegativeFactorChangesNothing", false, -2, 7, 7, "?", kSceneColour, kSceneColour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GateCtrlTest, ThePrefabShowsItsValueAndFiresWhenTheCrowdClimbsIn) {
  GateScene scene;
  engine::GameObject& go = engine::instantiate(scene.loader.prefabAsset("prefabs/gate.json"), {0, 3, -0.5f}, {1, 0, 0, 0});
  GateCtrl& gate = *go.getComponent<GateCtrl>();
  // Set before the first frame, so the label checked below comes from this value and the crowd
  // grows from 1 to 4.
  gate.gatevalue = 3;
  scene.frame();
  EXPECT_EQ(scene.label(gate).text, "+3");
  EXPECT_EQ(scene.panel(gate), gate.increasemat.color);
  scene.frame(10);
  EXPECT_FALSE(gate.passed) << "out of reach until the crowd climbs";
  scene.pointer.press(300);
  // Forty steps of 0.04 lift the leader by at most 1.6, less than the distance to the gate's
  // centre, so reaching the edge of the volume is enough.
  scene.frame(40);  // climbs 0.04 a step into the gate's volume
  EXPECT_TRUE(gate.passed);
  EXPECT_EQ(scene.manager.playercrowd.size(), 4u);
}

TEST(GateCtrlTest, AnAdditionIsLoggedWithTheGateAndWhatEnteredIt) {
  // Declared before the scene, so it is capturing while the scene is built and is destroyed after
  // it.
  platform::log::ScopedCapture log;
  GateScene scene;
  GateCtrl& gate = scene.makeGate("Gate+5", true, 5);
  scene.frame();
  gate.onTriggerEnter(*scene.leader.maincol);
  EXPECT_TRUE(log->contains("addition called by Gate+5 because I was triggered by Climber"));
}

TEST(GateCtrlTest, FiringSwitchesOffTheRowAndAPairedGateNeverFires) {
  GateScene scene;
  GateCtrl& left = scene.makeGate("Left", true, 5);
  GateCtrl& middle = scene.makeGate("Middle", false, 3);
  GateCtrl& right = scene.makeGate("Right", true, -2);
  // Each gate holds its own list of partners. The right gate's list stays empty, yet it goes out
  // too, because the gate that fires lists it.
  left.pairedgates = {middle, right};
  middle.pairedgates = {left, right};
  GateCtrl& alone = scene.makeGate("Alone", true, 1);
  scene.crowdOf(2);
  left.onTriggerEnter(*scene.leader.maincol);
  // The left gate has made 2 into 7; if this one still worked, it would triple that to 21.
  middle.onTriggerEnter(*scene.leader.maincol);
  scene.frame();
  EXPECT_EQ(scene.manager.playercrowd.size(), 7u);
  for (GateCtrl* g : {&middle, &right}) {
    EXPECT_TRUE(g->passed);
    EXPECT_FALSE(g->gameObject().activeSelf());
  }
  EXPECT_EQ(scene.flying().size(), 1u) << "paired gates make no rising label";
  EXPECT_TRUE(alone.gameObject().activeSelf()) << "only its row goes";
}

// The real climber bodies: a whole crowd walks into one gate's volume within one physics step.
TEST(GateCtrlTest, ACrowdEnteringTogetherFiresItOnce) {
  GateScene scene;
  scene.crowdOf(6);
  GateCtrl& gate = scene.makeGate("Gate", false, 2, {0, 1, -0.5f});
  // The volume is large enough to take in the crowd standing around it, so several bodies enter at
  // once. One firing doubles 6 to 12; a second would give 24.
  gate.gameObject().getComponent<engine::BoxCollider>()->setSize({3, 3, 3});
  scene.frame(3);
  EXPECT_TRUE(gate.passed);
  EXPECT_EQ(scene.manager.playercrowd.size(), 12u);
}

TEST(GateCtrlTest, ABigMultiplicationStopsAtTheCrowdCapAndSaysSoOnce) {
  platform::log::ScopedCapture log;
  GateScene scene;
  scene.manager.crowdcap = 60;  // the real cap works the same, only slower to fill
  scene.crowdOf(40);
  // 40 times 1e9 is 4e10, more than a 32-bit int can hold, and the crowd must still stop at
  // exactly 60.
  GateCtrl& huge = scene.makeGate("Huge", false, 1e9f);
  GateCtrl& again = scene.makeGate("Again", false, 3);
  scene.frame();
  huge.onTriggerEnter(*scene.leader.maincol);
  again.onTriggerEnter(*scene.leader.maincol);  // in the same frame: copies not started yet count
  scene.frame();
  EXPECT_EQ(scene.manager.playercrowd.size(), 60u);
  // Two gates ran into the cap but one warning is expected. It is counted here, before the refill
  // below reaches the cap again.
  EXPECT_EQ(log->count(platform::log::Level::Warning), 1);
  EXPECT_TRUE(log->contains("capped at 60"));
  // 60 less 5 leaves 55, and adding 10 would make 65, so only 5 of the new ones fit.
  scene.manager.removefromplayer(5, false);
  scene.manager.addtoplayer(10);
  scene.frame();
  EXPECT_EQ(scene.manager.playercrowd.size(), 60u) << "room made by losses fills up again";
}

}  // namespace
