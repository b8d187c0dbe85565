#include "app/BotPlan.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {
namespace {

constexpr float kMargin = 0.35f;        // room kept between the crowd and an obstacle
constexpr float kApproach = 2.0f;       // obstacles this close below a gate cannot be dodged on the way in
constexpr float kRowLookBeyond = 2.5f;  // hazards just above a row count for its lanes
constexpr float kDodgeAhead = 3.0f;     // obstacles this far above the crowd are stepped around
constexpr float kLaneStep = 0.5f;       // lanes tried when no row is ahead
constexpr long long kHopeless = -1000000;

bool overlaps(const CrowdView& crowd, float x, const HazardView& h) {
  const float reach = h.kind == HazardView::Kind::Obstacle ? h.halfWidth + kMargin : h.halfWidth;
  return std::fabs(h.x - x) < crowd.halfWidth + reach;
}

// Climbers lost in the lane at `x` to the hazards between `fromY` and `toY` (obstacles only from
// `obstaclesFromY`), for a crowd of `count`; kHopeless when nobody would come through.
long long cost(const CrowdView& crowd, float x, long long count, std::span<const HazardView> hazards, float fromY,
               float obstaclesFromY, float toY) {
  long long lost = 0;
  for (const HazardView& h : hazards) {
    const bool obstacle = h.kind == HazardView::Kind::Obstacle;
    if (h.y < (obstacle ? obstaclesFromY : fromY) || h.y > toY || !overlaps(crowd, x, h)) continue;
    lost += obstacle ? count : h.takes;  // an obstacle takes everyone who walks into it
    if (lost >= count) return kHopeless;
  }
  return lost;
}

float clampToWall(float x, const CrowdView& crowd, const WallView& wall) {
  const float reach = std::max(0.0f, wall.halfWidth - crowd.halfWidth);
  return std::clamp(x, -reach, reach);
}

// The better of two lanes: more climbers, then the shorter move.
bool better(const Lane& a, const Lane& b, float from) {
  if (a.expected != b.expected) return a.expected > b.expected;
  return std::fabs(a.x - from) < std::fabs(b.x - from);
}

// The place nearest to `x` that keeps the crowd clear of the obstacles right ahead of it.
float dodge(float x, const CrowdView& crowd, std::span<const HazardView> hazards, const WallView& wall) {
  std::vector<const HazardView*> ahead;
  for (const HazardView& h : hazards)
    if (h.kind == HazardView::Kind::Obstacle && h.y >= crowd.topY - 1.0f && h.y <= crowd.topY + kDodgeAhead)
      ahead.push_back(&h);
  auto clear = [&](float at) {
    return std::none_of(ahead.begin(), ahead.end(), [&](const HazardView* h) { return overlaps(crowd, at, *h); });
  };
  if (clear(x)) return x;
  std::vector<float> candidates;
  for (const HazardView* h : ahead) {
    const float side = crowd.halfWidth + h->halfWidth + kMargin + 0.05f;
    candidates.push_back(clampToWall(h->x - side, crowd, wall));
    candidates.push_back(clampToWall(h->x + side, crowd, wall));
  }
  float best = x;
  bool found = false;
  for (float c : candidates)
    if (clear(c) && (!found || std::fabs(c - x) < std::fabs(best - x))) {
      best = c;
      found = true;
    }
  return best;
}

}  // namespace

Lane chooseLane(const CrowdView& crowd, std::span<const GateView> row, std::span<const HazardView> hazards,
                const WallView& wall) {
  const float fromY = crowd.topY - 1.0f;
  std::vector<Lane> lanes;
  if (!row.empty()) {
    for (const GateView& g : row) {
      const float x = clampToWall(g.x, crowd, wall);
      const long long toGate = cost(crowd, x, crowd.count, hazards, fromY, g.y - kApproach, g.y);
      if (toGate == kHopeless) {
        lanes.push_back({x, kHopeless});
        continue;
      }
      const long long survivors = crowd.count - toGate;
      const long long change = g.change ? g.change(static_cast<int>(survivors)) : 0;
      const long long through = std::max<long long>(0, survivors + change);
      const long long after = through > 0 ? cost(crowd, x, through, hazards, g.y, g.y, g.y + kRowLookBeyond) : kHopeless;
      lanes.push_back({x, after == kHopeless ? kHopeless : through - after});
    }
  } else {
    for (float x = -wall.halfWidth; x <= wall.halfWidth + 1e-3f; x += kLaneStep) {
      const float lane = clampToWall(x, crowd, wall);
      const float toY = crowd.topY + wall.lookAhead;
      const long long lost = cost(crowd, lane, crowd.count, hazards, fromY, fromY, toY);
      lanes.push_back({lane, lost == kHopeless ? kHopeless : crowd.count - lost});
    }
  }
  Lane best{clampToWall(crowd.centreX, crowd, wall), kHopeless - 1};
  for (const Lane& l : lanes)
    if (better(l, best, crowd.centreX)) best = l;
  best.x = dodge(best.x, crowd, hazards, wall);
  return best;
}

}  // namespace app
