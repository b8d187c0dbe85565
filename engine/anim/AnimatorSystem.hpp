#pragma once
// Evaluates every enabled animator once a frame, after update(), and keeps the controller
// files it has loaded (a file that fails is reported once and stays failed).
#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/ClipSampler.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class World;

class AnimatorSystem final : public System {
public:
  explicit AnimatorSystem(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}

  // The world's animator system, added on the first call.
  static AnimatorSystem& install(World& world, std::filesystem::path assetRoot = "assets");

  void afterUpdate() override;

  void add(Animator& animator);  // animators join when they wake
  // A controller file, loaded on first use, with the cache's own copy of its path: one string
  // that every animator of that file checks its field against each frame.
  using Entry = std::map<std::string, std::shared_ptr<const AnimatorController>>::value_type;
  const Entry& controller(const std::string& path);
  const std::filesystem::path& assetRoot() const { return assetRoot_; }

private:
  std::filesystem::path assetRoot_;
  std::vector<Ref<Animator>> animators_;  // wake order, so evaluation order is stable
  std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;  // entries never move
  ClipSampler sampler_;
};

}  // namespace engine
