#pragma once
// Round meshes (sphere, capsule) come in levels of detail, finest first. A ball a few pixels
// across is drawn with fewer faces: the coarsest level whose outline stays within a fraction of
// a pixel of the true curve, which is no more than the finest level strays on the largest
// heads the game shows, so switching never shows as a pop.
#include "engine/ui/Renderer.hpp"

#include <glm/mat4x4.hpp>

#include <array>

namespace engine {

struct RoundDetail {
  int segments;  // around the vertical axis
  int rings;     // pole to pole; even, so a capsule's halves split at its equator
};

inline constexpr std::array<RoundDetail, 4> kRoundDetails{{{16, 12}, {14, 10}, {12, 8}, {8, 6}}};
inline constexpr float kOutlineTolerancePixels = 0.5f;
inline constexpr float kRoundRadius = 0.5f;  // of the unit sphere, and of the capsule across

// How many levels a mesh kind has: only the round ones have more than one.
int detailLevels(Mesh shape);

// How far a level's faces sink below the true surface at most, as a fraction of the radius:
// seen edge-on, the deepest face is where the outline strays most from the curve.
float roundInset(const RoundDetail& detail);

// The radius on screen, in pixels, of a round mesh of radius `localRadius` placed by `model`,
// given the view-projection and the pixels one world unit spans at depth 1 (half the viewport
// height times the projection's vertical scale). Infinite when the centre is at or behind the eye.
float projectedRadius(const glm::mat4& model, float localRadius, const glm::mat4& viewProjection, float pixelsAtUnitDepth);

// The level to draw a round mesh of that on-screen radius with.
int roundDetailFor(float pixelRadius);

}  // namespace engine
