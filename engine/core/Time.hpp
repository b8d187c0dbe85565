#pragma once
// Frame and physics time of the current world.

namespace engine {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;

  // Inside a physics step these report the physics step, as the game code expects.
  static float deltaTime();
  static float fixedDeltaTime();
  static float time();     // game seconds at the start of this frame
  static int frameCount();  // index of this frame, from 0
};

}  // namespace engine
