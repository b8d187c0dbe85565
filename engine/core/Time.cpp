/*
 * Answers time queries from the current world's clock; deltaTime switches to the fixed step while
 * a physics step runs.
 */
#include "engine/core/Time.hpp"

#include "engine/core/World.hpp"

namespace engine {

float Time::deltaTime() {
  const auto& c = World::current().clock();
  return c.inFixedStep ? kFixedDeltaTime : c.deltaTime;
}
float Time::fixedDeltaTime() { return kFixedDeltaTime; }
float Time::time() { return static_cast<float>(World::current().clock().time); }
int Time::frameCount() { return World::current().clock().frameCount; }

}  // namespace engine
