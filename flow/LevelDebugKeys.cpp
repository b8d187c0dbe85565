#include "flow/LevelDebugKeys.hpp"

#include "engine/input/Input.hpp"

void LevelDebugKeys::update() {
  if (decided || !ui) return;
  const bool win = engine::Input::keyDown(engine::Key::W);
  if (!win && !engine::Input::keyDown(engine::Key::L)) return;
  decided = true;
  ui->deactivateprogressbar();
  if (win)
    ui->win();
  else
    ui->lose();
}
