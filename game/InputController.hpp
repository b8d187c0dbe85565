#pragma once
// Turns the primary pointer into the crowd's steering: whether the player presses, and how far
// the pointer moved sideways in the latest frame as a fraction of the screen width.
#include "engine/core/Behaviour.hpp"

#include <glm/vec3.hpp>

class InputController : public engine::Behaviour {
  SWARM_COMPONENT(InputController)

  float yrot = 0;          // pixels moved sideways since the press, as of the latest held frame
  float ydelrot = 0;       // sideways movement of the latest held frame / screen width
  bool shouldmove = false; // the pointer is pressed

  void fields(engine::FieldVisitor& v) override;
  void update() override;

private:
  glm::vec3 initclickpos{0.0f};
};
