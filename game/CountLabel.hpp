#pragma once
// A label that shows a whole number (the crowd's count). The roster places it and writes to it;
// the floating label component of the wall objects derives from this.
#include "engine/core/Behaviour.hpp"

class CountLabel : public engine::Behaviour {
public:
  static constexpr std::string_view kTypeName = "CountLabel";

  virtual void number(int num) = 0;
};
