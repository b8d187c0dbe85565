#pragma once
// The bot's choice of where to steer, worked out on a plain picture of the wall ahead so that it
// can be reasoned about (and tested) without a scene. The crowd takes the best gate of the next
// row, counting what the obstacles just before and after it and the hives in its lane would
// cost; a hive the crowd cannot outnumber is worth any detour. Obstacles further down are
// dodged on the way: the crowd steps aside of those right ahead of it and then goes on.
#include <functional>
#include <span>

namespace app {

struct CrowdView {
  float centreX = 0;    // middle of the crowd's sideways spread
  float halfWidth = 0;  // half that spread
  float topY = 0;       // the highest climber
  int count = 0;
};

struct GateView {
  float x = 0, y = 0;
  std::function<long long(int crowd)> change;  // climbers it adds (or removes, < 0)
};

struct HazardView {
  enum class Kind { Obstacle, Hive };
  Kind kind = Kind::Obstacle;
  float x = 0, y = 0;
  float halfWidth = 0;  // sideways reach of what it takes climbers with
  int takes = 0;        // climbers a hive takes (an obstacle takes whoever enters)
};

struct Lane {
  float x = 0;
  long long expected = 0;  // climbers left once through the lane (negative: a hopeless lane)
};

struct WallView {
  float halfWidth = 5;  // climbers stay within this distance of the wall's middle
  float lookAhead = 8;  // how far up hazards count when no row is ahead
};

// `row` is the next row of gates above the crowd (empty when none is left).
Lane chooseLane(const CrowdView& crowd, std::span<const GateView> row, std::span<const HazardView> hazards,
                const WallView& wall);

}  // namespace app
