#include "flow/PauseCtrl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "flow/UICtrl.hpp"
#include "game/GameManager.hpp"

void PauseCtrl::fields(engine::FieldVisitor& v) {
  v.field("pausepanel", pausepanel);
  v.field("resumebutton", resumebutton);
}

void PauseCtrl::start() {
  if (engine::Button* b = resumebutton.get()) b->onClick.addListener([this] { resume(); });
}

void PauseCtrl::update() {
  const bool paused = world().paused();
  if (engine::Input::keyDown(engine::Key::Escape))
    paused ? resume() : pause();
  else if (engine::Input::focusLost() && !paused)
    pause();
}

void PauseCtrl::onDestroy() { world().setPaused(false); }

void PauseCtrl::pause() {
  // Once the level is won or lost its result panel is up and there is nothing left to stop;
  // before PLAY the start screen waits as it is, and a paused panel would only cover it.
  const GameManager* game = GameManager::live();
  if (!allowed || (game && game->gameover)) return;
  if (const UICtrl* screens = getComponent<UICtrl>(); screens && screens->startpanel && screens->startpanel->activeSelf()) return;
  world().setPaused(true);
  if (engine::GameObject* panel = pausepanel.get()) panel->setActive(true);
}

void PauseCtrl::resume() {
  world().setPaused(false);
  if (engine::GameObject* panel = pausepanel.get()) panel->setActive(false);
}
