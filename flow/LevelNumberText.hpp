#pragma once
// Writes the player's level number (the saved level index + 1) into a screen's title, before
// the title's first frame: the level scenes repeat in a cycle, so the fifth level, played on the
// first scene again, reads "Level 5" and not the "Level 1" the scene file was written with.
// Without a live level loader (a scene loaded on its own) the scene's text stays.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"

#include <optional>
#include <string>

// The level number being played (the saved level index + 1); none without a live level loader.
std::optional<long long> currentLevelNumber();

class LevelNumberText : public engine::Behaviour {
  SWARM_COMPONENT(LevelNumberText)

  engine::Ref<engine::Label> label;
  std::string prefix = "Level ";  // written before the number

  void fields(engine::FieldVisitor& v) override;
  void start() override;
};
