/*
 * Polls the W and L keys in each update and passes a press to the live roster, unless the level is
 * already over; W takes precedence when both go down in the same frame.
 */
#include "flow/LevelDebugKeys.hpp"

#include "engine/input/Input.hpp"
#include "game/GameManager.hpp"

void LevelDebugKeys::update() {
  GameManager* gm = GameManager::live();
  if (!gm || gm->gameover) return;
  if (engine::Input::keyDown(engine::Key::W))
    gm->win();
  else if (engine::Input::keyDown(engine::Key::L))
    gm->lose();
}
