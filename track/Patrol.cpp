/*
 * Works out each position afresh from the recorded start point and the summed physics time, not
 * from the last position; start() must record that point first.
 */
#include "track/Patrol.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include <cmath>
#include <numbers>

void Patrol::fields(engine::FieldVisitor& v) {
  v.field("offset", offset);
  v.field("period", period);
  v.field("phase", phase);
}

void Patrol::start() {
  origin_ = transform().position();
  transform().setPosition(origin_ + offset * travelled(0));
}

void Patrol::fixedUpdate() {
  time_ += engine::Time::fixedDeltaTime();
  transform().setPosition(origin_ + offset * travelled(time_));
}

glm::vec3 Patrol::positionIn(float seconds) const {
  return origin_ + offset * travelled(time_ + seconds);
}

float Patrol::travelled(float seconds) const {
  if (!(period > 0)) return 0;
  const float turn = std::fmod(seconds / period + phase, 1.0f);
  // With period 4 and phase 0, 1 second gives turn 0.25 and half the path, 2 seconds the far end.
  return 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * turn);
}
