#pragma once
// Glyphs of one TrueType font rasterised with stb_truetype into a single-channel atlas per
// pixel size, so text stays sharp at whatever size the window gives it. The letters of names
// from outside (Latin-1, Latin Extended-A, Cyrillic) get a larger sheet of their own, built only
// for a text that has them: most text is ASCII, and the small sheet is some five times quicker
// to build and a quarter of the memory. Code points outside both are not drawn and take no room.
#include "engine/render/Utf8.hpp"

#include <glm/vec2.hpp>

#include <compare>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas {
public:
  // Throws std::runtime_error when the font file cannot be read or parsed.
  explicit FontAtlas(const std::string& ttfPath);
  ~FontAtlas();

  struct Quad {
    glm::vec2 p0, p1;  // pixels, relative to the pen's start on the baseline
    glm::vec2 uv0, uv1;
  };
  struct Sheet {
    int size = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // coverage, one byte per pixel
    float ascent = 0;
    std::vector<Quad> quads;  // by glyph(); the small sheet holds only ASCII and punctuation
    std::vector<float> advance;
  };

  // A code point's place in a sheet's quads, or -1 when the atlas does not hold it.
  static int glyph(char32_t codepoint);
  // Whether a glyph is held only by the sheet of every letter: the small sheet has printable
  // ASCII and the ellipsis, the first glyphs.
  static constexpr int kSmallSheetGlyphs = 96;
  static bool needsEveryLetter(int glyph) { return glyph >= kSmallSheetGlyphs; }

  // The sheet a pixel size is drawn from, built on first use: the small one, or the one with
  // every letter the atlas holds. Its size is the pixel size itself, rounded, up to kExactUpTo
  // pixels; above, the next of a ladder of sizes kStep apart, drawn scaled down. A label that
  // grows with the camera's approach then packs a handful of sheets, not one for every pixel it
  // passes through (each one a stall of milliseconds on a phone).
  const Sheet& sheet(float pixelSize, bool everyLetter = false);
  static int sheetSize(float pixelSize);
  static constexpr int kExactUpTo = 16;
  static constexpr float kStep = 1.12f;
  // The sheet that holds every glyph of the UTF-8 `text`.
  const Sheet& sheetFor(std::string_view text, float pixelSize);
  // The width of UTF-8 text on one line, read no further than where it passes `limit`.
  float measure(std::string_view text, float pixelSize, float limit = std::numeric_limits<float>::infinity());
  // Moves the pen along UTF-8 text on one line: after each letter drawn, `pen(end, x)` with the
  // byte where the letter ends and the width so far, until it returns false. Returns that width.
  template <class Pen>
  float advance(std::string_view text, float pixelSize, Pen&& pen);
  // "…" when the font has that glyph, else "...".
  const std::string& ellipsis() const { return ellipsis_; }
  // `pixelSize`, or the largest whole size below it at which the widest of `lines` fits in
  // `width` pixels: a text longer than its box (a player's name, a level file's) is drawn
  // smaller rather than cut by the screen's edge. Never below a third of `pixelSize`: smaller
  // would be unreadable, so a text that long is cut instead.
  float fittingSize(const std::vector<std::string_view>& lines, float pixelSize, float width);

  static const char* defaultFontPath();

private:
  struct SheetKey {
    int size;
    bool everyLetter;
    auto operator<=>(const SheetKey&) const = default;
  };
  std::vector<unsigned char> ttf_;
  std::map<SheetKey, std::unique_ptr<Sheet>> sheets_;
  std::string ellipsis_;
};

template <class Pen>
float FontAtlas::advance(std::string_view text, float pixelSize, Pen&& pen) {
  // The small sheet until a letter only the large one holds: both have the same advances, and
  // most text never needs the large one built.
  const Sheet* s = &sheet(pixelSize);
  float scale = pixelSize / static_cast<float>(s->size), x = 0;
  bool everyLetter = false;
  for (std::size_t at = 0; at < text.size();) {
    const int g = glyph(nextCodepoint(text, at));
    if (g < 0) continue;
    if (!everyLetter && needsEveryLetter(g)) {
      everyLetter = true;
      s = &sheet(pixelSize, true);
      scale = pixelSize / static_cast<float>(s->size);
    }
    x += s->advance[static_cast<std::size_t>(g)] * scale;
    if (!pen(at, x)) break;
  }
  return x;
}

}  // namespace engine
