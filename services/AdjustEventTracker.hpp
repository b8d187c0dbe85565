#pragma once
// One entry of the attribution manager's pre-configured event table. Entries sit on child
// objects of the manager and are listed, in table order, in its listOfAdjustEventTracker.
#include "engine/core/Component.hpp"

#include <string>

class AdjustEventTracker : public engine::Component {
  SWARM_COMPONENT(AdjustEventTracker)

  std::string uniqueIdentifier;
  std::string eventTokenForAndroid = "{EventToken = Android}";  // a placeholder the scene replaces

  void fields(engine::FieldVisitor& v) override;
};
