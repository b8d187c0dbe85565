#pragma once
// The boss as the climbers see it: something they start the fight with when they reach it.
// The boss component derives from this, so climbers need not know how the fight goes.
#include "engine/core/Behaviour.hpp"

class BossTarget : public engine::Behaviour {
public:
  static constexpr std::string_view kTypeName = "BossTarget";

  virtual void attack() = 0;
};
