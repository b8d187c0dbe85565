#pragma once
// The details of a pass or fail panel, written each time the panel shows: the level number and
// the climbers left (passed) or how far up the wall the crowd got (failed), read from the
// progress bar, which keeps its last fill once the level is over.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"

#include <string>

class LevelResultText : public engine::Behaviour {
  SWARM_COMPONENT(LevelResultText)

  engine::Ref<engine::Label> label;
  bool passed = true;
  engine::Ref<engine::Image> progressbar;  // the level's bar; only the fail panel reads it

  void fields(engine::FieldVisitor& v) override;
  void onEnable() override;

  // "Level 3\n22 climbers left" or "Level 3\nYou got 64% of the way up".
  static std::string describe(const std::string& levelName, bool passed, int climbers, float progress);
};
