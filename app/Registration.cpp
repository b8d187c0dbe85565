#include "app/Registration.hpp"

#include "engine/anim/Registration.hpp"
#include "engine/physics/Registration.hpp"
#include "engine/render/Registration.hpp"
#include "engine/ui/Registration.hpp"
#include "flow/Registration.hpp"
#include "game/Registration.hpp"
#include "services/Registration.hpp"
#include "track/Registration.hpp"

namespace app {

// A folder with components adds its registration here, and nowhere else.
void registerComponents() {
  engine::registerPhysicsComponents();
  engine::registerAnimComponents();
  engine::registerRenderComponents();
  engine::registerUiComponents();
  registerGameComponents();
  registerTrackComponents();
  registerServiceComponents();
  registerFlowComponents();
}

}  // namespace app
