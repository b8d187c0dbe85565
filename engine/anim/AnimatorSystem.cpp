/*
 * Keeps the woken animators in a list and evaluates them once a frame with one shared time step
 * and clip sampler. Each frame first drops references whose animator is gone, then starts a new
 * sampler frame, then walks the list by index up to its starting size, because a callback may add
 * animators and so reallocate the vector.
 */
#include "engine/anim/AnimatorSystem.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Prefetch.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

#include <algorithm>

namespace engine {

AnimatorSystem& AnimatorSystem::install(World& world, std::filesystem::path assetRoot) {
  // An existing system wins, and the assetRoot passed here is then ignored.
  if (auto* existing = world.system<AnimatorSystem>()) return *existing;
  return world.addSystem(std::make_unique<AnimatorSystem>(std::move(assetRoot)));
}

void AnimatorSystem::add(Animator& animator) { animators_.emplace_back(animator); }

const AnimatorSystem::Entry& AnimatorSystem::controller(const std::string& path) {
  auto it = cache_.find(path);
  if (it == cache_.end()) it = cache_.emplace(path, AnimatorController::load(assetRoot_, path)).first;
  return *it;
}

void AnimatorSystem::afterUpdate() {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  const float dt = Time::deltaTime();
  sampler_.nextFrame();
  if constexpr (!kHasPrefetch) {
    // The animators and their objects lie apart on the heap: fetched all at once, ahead.
    for (const Ref<Animator>& a : animators_) touch(a.get());
    for (const Ref<Animator>& a : animators_) touch(&a->gameObject()), touch(secondLine(a.get()));
  }
  // Animators woken by a callback below join next frame.
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled()) a->evaluate(dt, sampler_);
}

}  // namespace engine
