#include "engine/render/LabelLayout.hpp"

#include <algorithm>

namespace engine {
namespace {

constexpr float kMinPixels = 4;
constexpr float kPad = 0.12f;  // room around the text for its outline, as a share of its size

bool overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

void keepInside(glm::vec4& r, glm::vec2 screen) {
  r.x = std::clamp(r.x, 0.0f, std::max(0.0f, screen.x - r.z));
  r.y = std::clamp(r.y, 0.0f, std::max(0.0f, screen.y - r.w));
}

}  // namespace

void placeLabels(const std::vector<WorldLabel>& labels, const glm::mat4& viewProjection, float projectionY, glm::vec2 screen,
                 const std::function<float(std::string_view, float)>& measure, std::vector<PlacedLabel>& placed) {
  placed.clear();
  for (const WorldLabel& label : labels) {
    const glm::vec4 clip = viewProjection * glm::vec4(label.position, 1);
    if (clip.w <= 0.01f) continue;
    const float px = label.height * projectionY * screen.y / (2 * clip.w);
    if (px < kMinPixels) continue;
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * screen.x;
    const float y = (0.5f - clip.y / clip.w * 0.5f) * screen.y;
    if (x < 0 || x > screen.x || y < 0 || y > screen.y) continue;  // what it labels is out of the picture
    const float w = measure(label.text, px) + 2 * kPad * px, h = px * (1 + 2 * kPad);
    placed.push_back({&label, {x - w * 0.5f, y - h * 0.5f, w, h}, px});
  }
  // Labels that hold their place first; the rest, in their order, step up past what is there.
  std::stable_partition(placed.begin(), placed.end(), [](const PlacedLabel& p) { return !p.label->yields; });
  for (std::size_t i = 0; i < placed.size(); ++i) {
    glm::vec4& r = placed[i].rect;
    keepInside(r, screen);
    if (!placed[i].label->yields) continue;
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < i; ++j) {
        // Only a step that goes up counts: just above a label, rounding can still call the two
        // overlapping, and stepping to the same place again would never end.
        const float above = placed[j].rect.y - r.w;
        if (above < r.y && overlap(r, placed[j].rect)) {
          r.y = above;
          moved = true;
        }
      }
      if (r.y < 0) break;  // no room above: better over another label than off the screen
    }
    keepInside(r, screen);
  }
}

}  // namespace engine
