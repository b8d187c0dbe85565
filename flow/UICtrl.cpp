#include "flow/UICtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "flow/SceneLoadController.hpp"
#include "game/LevelOutcomes.hpp"
#include "services/FacebookAnalyticsManager.hpp"
#include "platform/log/Log.hpp"

namespace {

// The screens can only be reached after the loader loaded their scene; a level scene played
// on its own has none, and a press then says so instead of crashing.
SceneLoadController* loader() {
  SceneLoadController* live = SceneLoadController::instance.live();
  if (!live) platform::log::error("no level loader is running (start the game from the boot scene)");
  return live;
}

void bind(engine::Ref<engine::Button>& button, const char* field, const engine::GameObject& owner,
          std::function<void()> handler) {
  if (button)
    button->onClick.addListener(std::move(handler));
  else
    platform::log::error("{}: UICtrl.{} is not set", owner.path(), field);
}

void setActive(engine::Ref<engine::GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

void tellOutcome(engine::World& world, std::string_view result) {
  LevelOutcomes* outcomes = LevelOutcomes::of(world);
  if (!outcomes) return;
  SceneLoadController* live = SceneLoadController::instance.live();
  outcomes->shown.notify({result, live ? live->levelIndex() : 0});
}

}  // namespace

void UICtrl::fields(engine::FieldVisitor& v) {
  v.field("startpanel", startpanel);
  v.field("passpanel", passpanel);
  v.field("failpanel", failpanel);
  v.field("startbutton", startbutton);
  v.field("levelpassbutton", levelpassbutton);
  v.field("levelfailbutton", levelfailbutton);
  v.field("progressbar", progressbar);
}

void UICtrl::methods(engine::MethodVisitor& v) {
  v.method("win", [this] { win(); });
  v.method("lose", [this] { lose(); });
  v.method("deactivateprogressbar", [this] { deactivateprogressbar(); });
  // The analytics manager lives in the boot scene, out of a level file's reach: a level's
  // buttons report through here.
  v.method("rewardedad", [this](const std::string& type) { rewardedad(type); });
}

void UICtrl::rewardedad(const std::string& type) {
  using com::quorvale::SDK::FacebookAnalyticsManager;
  if (FacebookAnalyticsManager* fb = FacebookAnalyticsManager::Instance.live())
    fb->FBRewardedVideoAd(type);
}

void UICtrl::start() {
  bind(levelpassbutton, "levelpassbutton", gameObject(), [] {
    if (auto* l = loader()) l->LevelFinished();
  });
  bind(levelfailbutton, "levelfailbutton", gameObject(), [] {
    if (auto* l = loader()) l->LevelRestart();
  });
  bind(startbutton, "startbutton", gameObject(), [this] { onStartPressed(); });
}

void UICtrl::onStartPressed() {
  if (startgame) startgame();
  setActive(startpanel, false);
}

void UICtrl::win() {
  setActive(passpanel, true);
  tellOutcome(world(), "pass");
}

void UICtrl::lose() {
  setActive(failpanel, true);
  tellOutcome(world(), "fail");
  if (auto* l = loader()) l->LevelFailed();
}

void UICtrl::setprogress(float f) {
  if (progressbar) progressbar->setFillAmount(f);
}

void UICtrl::deactivateprogressbar() {
  if (!progressbar) return;
  if (engine::Transform* container = progressbar->transform().parent())
    container->gameObject().setActive(false);
  else
    progressbar->gameObject().setActive(false);  // a bar without a container hides by itself
}
