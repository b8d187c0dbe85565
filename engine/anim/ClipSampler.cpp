#include "engine/anim/ClipSampler.hpp"

namespace engine {

const std::vector<ClipSampler::Channels>& ClipSampler::sample(const std::shared_ptr<const AnimatorController>& owner,
                                                              const AnimationClip& clip, float at) {
  if (&clip == clip_ && at == at_ && owner == owner_) return pose_;
  owner_ = owner;
  clip_ = &clip;
  at_ = at;
  pose_.resize(clip.tracks.size());
  for (std::size_t i = 0; i < clip.tracks.size(); ++i)
    pose_[i] = {AnimationClip::samplePosition(clip.tracks[i], at), AnimationClip::sampleRotation(clip.tracks[i], at)};
  return pose_;
}

}  // namespace engine
