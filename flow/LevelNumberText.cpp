#include "flow/LevelNumberText.hpp"

#include "flow/SceneLoadController.hpp"

void LevelNumberText::fields(engine::FieldVisitor& v) {
  v.field("label", label);
  v.field("prefix", prefix);
}

void LevelNumberText::start() {
  SceneLoadController* loader = SceneLoadController::instance.get();
  engine::Label* shown = label.get();
  if (!loader || loader->destroyed() || !shown) return;
  shown->text = prefix + std::to_string(static_cast<long long>(loader->levelIndex()) + 1);
}
