#pragma once
// Writes the player's level number (the saved level index + 1) into a screen's title, before
// the title's first frame: the level scenes repeat in a cycle, so the fifth level, played on the
// first scene again, reads "Level 5" and not the "Level 1" the scene file was written with.
// A scene the program plays on its own shows the name the loader was given for it instead.
// Without a live level loader (a scene loaded on its own) the scene's text stays.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"

#include <optional>
#include <string>

// The level being played as the screens name it: `prefix` + the level number (the saved level
// index + 1), or the loader's name for a scene played alone; none without a live level loader.
std::optional<std::string> currentLevelName(const std::string& prefix = "Level ");

class LevelNumberText : public engine::Behaviour {
  SWARM_COMPONENT(LevelNumberText)

  engine::Ref<engine::Label> label;
  std::string prefix = "Level ";  // written before the number

  void fields(engine::FieldVisitor& v) override;
  void start() override;
};
