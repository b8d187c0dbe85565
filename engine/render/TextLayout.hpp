#pragma once
// Where the glyphs of a screen text go: its lines stacked and aligned in the item's rect, and
// only the glyphs that land on the screen, so that a text far longer than its place (a name
// from outside, say) costs no more to draw than the screen can show.
#include "engine/render/DrawList.hpp"
#include "engine/render/FontAtlas.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphQuad {
  glm::vec4 corners;  // x0, y0, x1, y1 in pixels from the top left
  glm::vec4 uv;
};

// Clears `out` and fills it with the quads of `item`'s text on a screen of `screen` pixels;
// returns the sheet their texture coordinates are in. A box that shortens its lines with an
// ellipsis keeps the text's size; any other text wider than its rect is set smaller to fit
// (FontAtlas::fittingSize).
const FontAtlas::Sheet& layoutText(const UiItem& item, FontAtlas& font, glm::vec2 screen, std::vector<GlyphQuad>& out);

// `line` as it fits in `width` pixels at `pixelSize`: unchanged when it fits, else its longest
// start that fits with the font's ellipsis after it, cut between letters (never inside a UTF-8
// sequence) and without trailing spaces. Only the ellipsis when no letter fits beside it, nothing
// when the ellipsis itself does not fit.
std::string fitLine(std::string_view line, float width, FontAtlas& font, float pixelSize);

}  // namespace engine
