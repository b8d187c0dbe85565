#pragma once
// Keeps its object at the offset it had from the target before its first frame (the camera
// following the crowd). Rotation is left alone.
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/CameraFollower.hpp"

#include <glm/vec3.hpp>

class OffsetFolloer : public CameraFollower {
  SWARM_COMPONENT(OffsetFolloer)

  engine::Ref<engine::Transform> following;

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

private:
  glm::vec3 offset{0.0f};  // target position - own position, at the start
};
