#pragma once
// Samples a clip's tracks at one moment and keeps the moments sampled this frame. Climbers that
// spawned together play the same clip in step, so a crowd asks for a few dozen moments, each
// many times over, and most often the one just sampled.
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
  // the clip's address cannot be taken by another one). Valid until the next call.
  const std::vector<Channels>& sample(const std::shared_ptr<const AnimatorController>& owner, const AnimationClip& clip, float at);
  // A new frame: the moments kept so far are not asked for again (their storage is reused).
  void nextFrame() { used_ = next_ = 0; }

private:
  // Beyond this many moments in a frame the oldest kept one makes room: looking through more
  // would cost more than sampling again.
  static constexpr std::size_t kMaxMoments = 64;

  struct Moment {
    std::shared_ptr<const AnimatorController> owner;
    const AnimationClip* clip = nullptr;
    float at = 0;
    std::vector<Channels> pose;
  };
  std::vector<Moment> moments_;
  std::size_t used_ = 0;  // moments_ kept this frame
  std::size_t last_ = 0;  // the one asked for last
  std::size_t next_ = 0;  // where a new moment goes once kMaxMoments are kept
};

}  // namespace engine
