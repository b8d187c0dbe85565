#include "track/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/Registration.hpp"
#include "track/BossCtrl.hpp"
#include "track/CamFacer.hpp"
#include "track/EnemyCtrl.hpp"
#include "track/EnemyHiveCtrl.hpp"
#include "track/EnemyUnit.hpp"
#include "track/GateCtrl.hpp"
#include "track/HitBurst.hpp"
#include "track/NormalisedTimeCallback.hpp"
#include "track/ObstacleCtrl.hpp"
#include "track/OffsetFolloer.hpp"
#include "track/baloonscript.hpp"

void registerTrackComponents() {
  registerGameComponents();
  auto& registry = engine::ComponentRegistry::global();
  registry.add<CamFacer>();
  registry.add<OffsetFolloer>();
  registry.add<baloonscript>();
  registry.add<BossCtrl>();
  registry.add<GateCtrl>();
  registry.add<EnemyHiveCtrl>();
  registry.add<EnemyUnit>();
  registry.add<EnemyCtrl>();
  registry.add<ObstacleCtrl>();
  registry.add<HitBurst>();
  engine::StateMachineBehaviour::registerType<NormalisedTimeCallback>();
}
