#pragma once
// A perspective camera, or an orthographic one (a flat picture of a plane, as a level's overview
// shows the wall). The main camera is the first active, enabled one, in the order they woke.
#include "engine/core/Component.hpp"

#include <glm/mat4x4.hpp>

namespace engine {

class Camera final : public Component {
  SWARM_COMPONENT(Camera)

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.55f, 0.75f, 0.95f, 1};
  bool orthographic = false;
  float orthographicSize = 5;  // orthographic: half the view's height in world units

  void fields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

  static Camera* main();

  glm::mat4 view() const;  // looks along the object's +Z with its +Y up
  glm::mat4 projection(float aspect) const;
  // Whether a ball at that world point could be on screen, whatever the screen's width: only the
  // vertical extent of the view and the clip range are tested, so headless and windowed runs agree.
  bool mayShow(glm::vec3 point, float radius) const;
};

}  // namespace engine
