#pragma once
// Turns the primary pointer into the crowd's steering: whether the player presses, and how far
// the pointer moved sideways in the latest frame as a fraction of the screen width.
//
// A frame has zero, one or more physics steps, depending on the frame rate, so the crowd does
// not steer by ydelrot itself: every held frame's movement joins a pending drag, and the first
// physics step after it takes the whole of it (stepdrag). A drag moves the crowd as far at 30
// frames a second as at 144.
#include "engine/core/Behaviour.hpp"

#include <cstdint>
#include <glm/vec3.hpp>

class InputController : public engine::Behaviour {
  SWARM_COMPONENT(InputController)

  float yrot = 0;          // pixels moved sideways since the press, as of the latest held frame
  float ydelrot = 0;       // sideways movement of the latest held frame / screen width
  bool shouldmove = false; // the pointer is pressed

  void fields(engine::FieldVisitor& v) override;
  void update() override;

  // The sideways drag (screen widths) for the current physics step: what the frames since the
  // previous step moved; every member asking in the same step gets the same share.
  float stepdrag();

private:
  void release();

  glm::vec3 initclickpos{0.0f};
  float pending_ = 0;          // drag of the frames since the latest step that took it
  float stepDrag_ = 0;         // the share of the step numbered step_
  std::uint64_t step_ = 0;
};
