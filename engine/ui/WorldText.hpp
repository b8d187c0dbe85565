#pragma once
// A text label placed in the 3D scene at its object's pose (crowd counts, gate values).
// It is drawn over the scene so that the wall never hides it.
#include "engine/ui/Label.hpp"

namespace engine {

class WorldText final : public Label {
  SWARM_COMPONENT(WorldText)

  float height = 0.5f;  // line height in scene units
  bool yields = false;  // on the screen it moves up out of the way of labels that do not

  void fields(FieldVisitor& v) override;
  void onEnable() override;  // joins the world's Drawables
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace engine
