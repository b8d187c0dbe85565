#pragma once
// Samples a clip's tracks at one moment and keeps the last result. Climbers that spawned
// together play the same clip in step, and the animators are evaluated one after the other, so
// most ask for the pose that was just sampled.
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimatorController.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ClipSampler {
public:
  struct Channels {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
  };

  // One entry per track of `clip`, which `owner` holds (kept alive while the result is kept, so
  // the clip's address cannot be taken by another one).
  const std::vector<Channels>& sample(const std::shared_ptr<const AnimatorController>& owner, const AnimationClip& clip, float at);

private:
  std::shared_ptr<const AnimatorController> owner_;
  const AnimationClip* clip_ = nullptr;
  float at_ = 0;
  std::vector<Channels> pose_;
};

}  // namespace engine
