/*
 * Enters the component types included here in the one global registry, and the animation state
 * behaviour through its own base class, so that data files can create them by type name.
 */
#include "track/Registration.hpp"

#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/assets/ComponentRegistry.hpp"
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
#include "track/Patrol.hpp"
#include "track/baloonscript.hpp"

void registerTrackComponents() {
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
  registry.add<Patrol>();
  registry.add<HitBurst>();
  // This type derives from StateMachineBehaviour and is run by an animator's state, so it is
  // registered there and not among the components.
  engine::StateMachineBehaviour::registerType<NormalisedTimeCallback>();
}
