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

float reach(const HazardView& h) { return h.kind == HazardView::Kind::Obstacle ? h.halfWidth + kMargin : h.halfWidth; }

bool overlaps(const CrowdView& crowd, float x, const HazardView& h) {
  return std::fabs(h.x - x) < crowd.halfWidth + reach(h);
}

// Climbers of `count` that walk into the obstacle when the crowd's middle is at `x`: those in the
// share of the crowd's width that the obstacle (and the margin kept from it) covers. A wide crowd
// cannot always step clear, and then the cheaper side is the one that loses fewer.
long long intoObstacle(const CrowdView& crowd, float x, long long count, const HazardView& h) {
  const float width = 2 * std::max(crowd.halfWidth, 0.01f);
  const float covered = std::min(x + crowd.halfWidth, h.x + reach(h)) - std::max(x - crowd.halfWidth, h.x - reach(h));
  if (covered <= 0) return 0;
  return static_cast<long long>(std::ceil(static_cast<float>(count) * std::min(1.0f, covered / width)));
}

// Climbers lost in the lane at `x` to the hazards between `fromY` and `toY` (obstacles only from
// `obstaclesFromY`), for a crowd of `count`; kHopeless when nobody would come through.
long long cost(const CrowdView& crowd, float x, long long count, std::span<const HazardView> hazards, float fromY,
               float obstaclesFromY, float toY) {
  long long lost = 0;
  for (const HazardView& h : hazards) {
    const bool obstacle = h.kind == HazardView::Kind::Obstacle;
    if (h.y < (obstacle ? obstaclesFromY : fromY) || h.y > toY || !overlaps(crowd, x, h)) continue;
    lost += obstacle ? intoObstacle(crowd, x, count, h) : h.takes;  // an obstacle takes everyone who walks into it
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
    // Until the crowd's tail is past it: turning early sweeps the tail into it.
    if (h.kind == HazardView::Kind::Obstacle && h.y >= crowd.topY - crowd.depth - 0.5f && h.y <= crowd.topY + kDodgeAhead)
      ahead.push_back(&h);
  // The share of a crowd of 1000 that would walk into the obstacles ahead at `at`.
  auto loss = [&](float at) {
    long long lost = 0;
    for (const HazardView* h : ahead) lost += intoObstacle(crowd, at, 1000, *h);
    return lost;
  };
  if (loss(x) == 0) return x;
  std::vector<float> candidates{x};
  for (const HazardView* h : ahead) {
    const float side = crowd.halfWidth + h->halfWidth + kMargin + 0.05f;
    candidates.push_back(clampToWall(h->x - side, crowd, wall));
    candidates.push_back(clampToWall(h->x + side, crowd, wall));
  }
  // Clear of them all if it can, else the place that loses the fewest; the shorter move on a tie.
  float best = x;
  long long least = loss(x);
  for (float c : candidates) {
    const long long l = loss(c);
    if (l < least || (l == least && std::fabs(c - x) < std::fabs(best - x))) {
      best = c;
      least = l;
    }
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
