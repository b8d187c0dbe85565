#pragma once
// Marks a screen on which the account corner shows: the boot splash and the start, pass and
// fail panels of a level.
// While no marked screen is up the corner hides, so that it keeps out of the play view.
#include "engine/core/Component.hpp"

namespace engine {
class World;
}

class AccountCornerSpot : public engine::Component {
  SWARM_COMPONENT(AccountCornerSpot)

  void onEnable() override;
  void onDisable() override;

  // Whether an active, enabled marker lives in `world`.
  static bool anyShownIn(const engine::World& world);
};
