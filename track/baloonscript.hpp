#pragma once
// Sends a label flying along world +Z while it fades out, then destroys the label's object.
// Gates attach it to the copy of their label when they fire.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"

class baloonscript : public engine::Behaviour {
  SWARM_COMPONENT(baloonscript)

  float flighttime = 2;  // seconds
  float speed = 2;       // units per second
  engine::Ref<engine::Label> vanish;  // found on the object (or a child) at the start

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

private:
  float t = 0;
};
