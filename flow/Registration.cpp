/*
 * Adds the folder's components to the global registry in one call; a new component type needs its
 * own line here before data files can name it.
 */
#include "flow/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "flow/LevelDebugKeys.hpp"
#include "flow/LevelNumberText.hpp"
#include "flow/LevelResultText.hpp"
#include "flow/MuteToggle.hpp"
#include "flow/PauseCtrl.hpp"
#include "flow/SceneLoadController.hpp"
#include "flow/TimedNotice.hpp"
#include "flow/TutCtrl.hpp"
#include "flow/UICtrl.hpp"

void registerFlowComponents() {
  auto& registry = engine::ComponentRegistry::global();
  registry.add<SceneLoadController>();
  registry.add<UICtrl>();
  registry.add<TutCtrl>();
  registry.add<LevelDebugKeys>();
  registry.add<LevelNumberText>();
  registry.add<LevelResultText>();
  registry.add<MuteToggle>();
  registry.add<PauseCtrl>();
  registry.add<TimedNotice>();
}
