/*
 * Fills a title label once, at start, with the text from currentLevelName; when that gives no
 * name, the label is left untouched.
 */
#include "flow/LevelNumberText.hpp"

#include "flow/SceneLoadController.hpp"

void LevelNumberText::fields(engine::FieldVisitor& v) {
  v.field("label", label);
  v.field("prefix", prefix);
}

std::optional<std::string> currentLevelName(const std::string& prefix) {
  const SceneLoadController* loader = SceneLoadController::instance.live();
  if (!loader) return std::nullopt;
  if (!loader->levelname.empty()) return loader->levelname;
  // The index is widened before 1 is added, so even the largest int cannot overflow here.
  return prefix + std::to_string(static_cast<long long>(loader->levelIndex()) + 1);
}

void LevelNumberText::start() {
  const auto name = currentLevelName(prefix);
  engine::Label* shown = label.get();
  if (!name || !shown) return;
  shown->text = *name;
}
