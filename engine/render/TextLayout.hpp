#pragma once
// Where the glyphs of a screen text go: its lines stacked and aligned in the item's rect, and
// only the glyphs that land on the screen, so that a text far longer than its place (a name
// from outside, say) costs no more to draw than the screen can show.
#include "engine/render/DrawList.hpp"
#include "engine/render/FontAtlas.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

struct GlyphQuad {
  glm::vec4 corners;  // x0, y0, x1, y1 in pixels from the top left
  glm::vec4 uv;
};

// Clears `out` and fills it with the quads of `item`'s text on a screen of `screen` pixels. A text
// wider than its rect is set smaller to fit (FontAtlas::fittingSize); returns the pixel size used.
float layoutText(const UiItem& item, FontAtlas& font, glm::vec2 screen, std::vector<GlyphQuad>& out);

}  // namespace engine
