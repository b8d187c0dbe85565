#pragma once
// Moves its object back and forth on a straight path, from where it starts to `offset` from
// there and back, once every `period` seconds: an obstacle sweeping across the wall, a gate
// that slides from side to side. It slows at each end, so a player can read its rhythm.
// Triggers carried by the object go with it (the physics follows a static collider moved by
// hand), and the motion runs on physics steps, so every run of a level moves alike.
#include "engine/core/Behaviour.hpp"

#include <glm/vec3.hpp>

class Patrol : public engine::Behaviour {
  SWARM_COMPONENT(Patrol)

  glm::vec3 offset{0, 0, 0};  // the far end of the path, from the start
  float period = 4;           // seconds for the way there and back; 0 or less stands still
  float phase = 0;            // share of a period already gone at the start (0.5: at the far end)

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void fixedUpdate() override;

  // The share of `offset` travelled after `seconds`: 0 at the start, 1 at the far end.
  float travelled(float seconds) const;
  // Where the object will be `seconds` from now (a player judging when a gate comes round).
  glm::vec3 positionIn(float seconds) const;

private:
  glm::vec3 origin_{0, 0, 0};
  float time_ = 0;
};
