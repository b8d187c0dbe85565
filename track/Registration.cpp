#include "track/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/Registration.hpp"
#include "track/BossCtrl.hpp"
#include "track/CamFacer.hpp"
#include "track/OffsetFolloer.hpp"
#include "track/baloonscript.hpp"

void registerTrackComponents() {
  registerGameComponents();
  auto& registry = engine::ComponentRegistry::global();
  registry.add<CamFacer>();
  registry.add<OffsetFolloer>();
  registry.add<baloonscript>();
  registry.add<BossCtrl>();
}
