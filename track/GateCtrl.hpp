#pragma once
// A gate on the wall: the first body to enter its trigger volume adds, subtracts or multiplies
// the crowd once. The gate then vanishes, its label flies off and the other gates of its row
// (its paired gates) vanish with it, so the crowd takes one choice of a row at most.
//
// Additive gates add `gatevalue` climbers ("+N", green) or remove that many when it is negative
// ("-N", red). Multiplying gates scale the crowd: a factor of 1 or more shows "XN" in green and
// adds; a factor in [0, 1) removes and keeps the label the scene gave it; a negative factor
// changes nothing. Values are truncated toward zero for counts and labels.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Material.hpp"

#include <vector>

class GateCtrl : public engine::Behaviour {
  SWARM_COMPONENT(GateCtrl)

  static constexpr engine::Color kGrowColor{0, 1, 0, 1};
  static constexpr engine::Color kShrinkColor{1, 0, 0, 1};

  engine::Ref<engine::Transform> gate;  // its renderer draws the panel
  bool additive = false;
  float gatevalue = 0;
  bool passed = false;  // this gate or one of its row has fired
  engine::Material increasemat;
  engine::Material decreasemat;
  std::vector<engine::Ref<GateCtrl>> pairedgates;
  engine::Ref<engine::Label> gatedetails;  // its parent object is the label holder that flies off

  void fields(engine::FieldVisitor& v) override;
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  // The crowd change this gate makes for a crowd of `crowd` climbers: > 0 adds, < 0 removes.
  long long change(int crowd) const;

private:
  void changeCrowd(const engine::Collider& other);
  void launchLabel();
};
