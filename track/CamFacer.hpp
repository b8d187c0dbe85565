#pragma once
// A number label that hangs over a crowd and always shows its face to the camera, by taking on
// the camera's rotation (it stays parallel to the image plane).
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Label.hpp"
#include "game/CountLabel.hpp"

class CamFacer : public CountLabel {
  SWARM_COMPONENT(CamFacer)

  engine::Ref<engine::Label> powerlevel;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

  void number(int num) override;

private:
  engine::Ref<engine::Transform> cam;
};
