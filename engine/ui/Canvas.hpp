#pragma once
// The root of a screen-space UI. Layout is done in canvas units on a reference screen and
// scaled to the real one, keeping the aspect: a 540x960 layout fills a 1080x1920 phone at
// scale 2 and stays whole on a wider screen.
#include "engine/core/Component.hpp"
#include "engine/ui/Rect.hpp"

namespace engine {

class Canvas final : public Component {
  SWARM_COMPONENT(Canvas)

  float referenceWidth = 540;
  float referenceHeight = 960;
  int sortOrder = 0;  // canvases with a higher order are drawn (and hit) on top

  void fields(FieldVisitor& v) override;
  void onEnable() override;  // joins the world's Drawables
  void onDisable() override;
  void onDestroy() override;

  float scaleFactor() const;  // pixels per canvas unit on the current screen
  Rect rect() const;          // the whole screen, in canvas units
};

}  // namespace engine
