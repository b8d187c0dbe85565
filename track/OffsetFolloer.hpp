#pragma once
// Keeps its object at the offset it had from the target before its first frame (the camera
// following the crowd). Rotation is left alone. `followscale` says how much of the target's
// movement along each world axis the follower copies: (1, 1, 1), the default, keeps the offset
// exactly; a level's camera uses 0 on X so that the whole wall stays framed while the crowd
// steers from side to side.
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/CameraFollower.hpp"

#include <glm/vec3.hpp>

class OffsetFolloer : public CameraFollower {
  SWARM_COMPONENT(OffsetFolloer)

  engine::Ref<engine::Transform> following;
  glm::vec3 followscale{1.0f};

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void update() override;

private:
  glm::vec3 offset{0.0f};       // target position - own position, at the start
  glm::vec3 targetStart{0.0f};  // target position at the start
};
