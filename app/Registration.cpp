#include "app/Registration.hpp"

#include "engine/components/EngineComponents.hpp"
#include "flow/FlowComponents.hpp"
#include "game/Registration.hpp"
#include "services/ServiceComponents.hpp"
#include "track/Registration.hpp"

namespace app {

void registerComponents() {
  engine::registerEngineComponents();
  registerGameComponents();
  registerTrackComponents();
  registerServiceComponents();
  registerFlowComponents();
}

}  // namespace app
