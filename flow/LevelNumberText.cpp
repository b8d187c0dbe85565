#include "flow/LevelNumberText.hpp"

#include "flow/SceneLoadController.hpp"

void LevelNumberText::fields(engine::FieldVisitor& v) {
  v.field("label", label);
  v.field("prefix", prefix);
}

std::optional<long long> currentLevelNumber() {
  const SceneLoadController* loader = SceneLoadController::instance.live();
  if (!loader) return std::nullopt;
  return static_cast<long long>(loader->levelIndex()) + 1;
}

void LevelNumberText::start() {
  const auto number = currentLevelNumber();
  engine::Label* shown = label.get();
  if (!number || !shown) return;
  shown->text = prefix + std::to_string(*number);
}
