/*
 * Rebuilds the label's text on every enable: onEnable gathers the level name, crowd size and bar
 * fill, and the static describe turns them into words without touching any component.
 */
#include "flow/LevelResultText.hpp"

#include "flow/LevelNumberText.hpp"
#include "game/GameManager.hpp"

#include <cmath>

void LevelResultText::fields(engine::FieldVisitor& v) {
  v.field("label", label);
  v.field("passed", passed);
  v.field("progressbar", progressbar);
}

std::string LevelResultText::describe(const std::string& levelName, bool won, int climbers, float progress) {
  std::string text = levelName + "\n";
  if (won) return text + std::to_string(climbers) + (climbers == 1 ? " climber left" : " climbers left");
  // Rounds to the nearest whole percent: a fill of 0.637 reads 64%, and 0.996 already reads 100%.
  return text + "You got " + std::to_string(static_cast<int>(std::lround(progress * 100))) + "% of the way up";
}

void LevelResultText::onEnable() {
  engine::Label* shown = label.get();
  if (!shown) return;
  const GameManager* gm = GameManager::live();
  const engine::Image* bar = progressbar.get();
  // With no loader, roster or bar, the text falls back to "Level 1", 0 climbers and 0%.
  shown->text = describe(currentLevelName().value_or("Level 1"), passed, gm ? static_cast<int>(gm->playercrowd.size()) : 0,
                         bar ? bar->fillAmount() : 0.0f);
}
