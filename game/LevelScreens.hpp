#pragma once
// What the crowd roster needs of the level's screens: the pass and fail panels and the progress
// bar. The screens component derives from this, so the roster does not depend on the screen layer.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

class LevelScreens : public engine::Behaviour {
public:
  static constexpr std::string_view kTypeName = "LevelScreens";

  // The level progress bar; its parent object is the bar's container.
  engine::Ref<engine::Image> progressbar;

  virtual void win() = 0;                    // shows the pass panel
  virtual void lose() = 0;                   // shows the fail panel
  virtual void deactivateprogressbar() = 0;  // hides the bar with its container
};
