/*
 * Answers repeated requests for a clip at one moment from a small per-frame cache, trying the last
 * hit, then a scan, and sampling only on a miss. Once the cache is full, slots are overwritten in
 * a ring, oldest first.
 */
#include "engine/anim/ClipSampler.hpp"

namespace engine {

const std::vector<ClipSampler::Channels>& ClipSampler::sample(const std::shared_ptr<const AnimatorController>& owner,
                                                              const AnimationClip& clip, float at) {
  auto same = [&](const Moment& m) { return m.clip == &clip && m.at == at && m.owner == owner; };
  // nextFrame() leaves last_ alone, so the bound keeps an entry from an earlier frame from
  // matching.
  if (last_ < used_ && same(moments_[last_])) return moments_[last_].pose;
  for (std::size_t i = 0; i < used_; ++i)
    if (same(moments_[i])) return moments_[last_ = i].pose;
  if (used_ < kMaxMoments) {
    last_ = used_++;
    if (moments_.size() < used_) moments_.emplace_back();
  } else {
    last_ = next_;
    next_ = (next_ + 1) % kMaxMoments;
  }
  Moment& m = moments_[last_];
  m.owner = owner;
  m.clip = &clip;
  m.at = at;
  m.pose.resize(clip.tracks.size());
  for (std::size_t i = 0; i < clip.tracks.size(); ++i)
    m.pose[i] = {AnimationClip::samplePosition(clip.tracks[i], at), AnimationClip::sampleRotation(clip.tracks[i], at)};
  return m.pose;
}

}  // namespace engine
