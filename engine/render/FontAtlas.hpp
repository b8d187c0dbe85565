#pragma once
// Glyphs of one TrueType font rasterised with stb_truetype into a single-channel atlas per
// pixel size, so text stays sharp at whatever size the window gives it.
#include <glm/vec2.hpp>

#include <cstdint>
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
    std::vector<Quad> quads;  // printable ASCII from ' '
    std::vector<float> advance;
  };

  // The sheet a pixel size is drawn from, built on first use: the size itself, rounded, up to
  // kExactUpTo pixels; above, the next of a ladder of sizes kStep apart, drawn scaled down. A
  // label that grows with the camera's approach then packs a handful of sheets, not one for
  // every pixel it passes through (each one a stall of milliseconds on a phone).
  const Sheet& sheet(float pixelSize);
  static int sheetSize(float pixelSize);
  static constexpr int kExactUpTo = 16;
  static constexpr float kStep = 1.12f;
  float measure(std::string_view text, float pixelSize);
  // `pixelSize`, or the largest whole size below it at which the widest of `lines` fits in
  // `width` pixels: a text longer than its box (a player's name, a level file's) is drawn
  // smaller rather than cut by the screen's edge. Never below a third of `pixelSize`: smaller
  // would be unreadable, so a text that long is cut instead.
  float fittingSize(const std::vector<std::string>& lines, float pixelSize, float width);

  static const char* defaultFontPath();

private:
  std::vector<unsigned char> ttf_;
  std::map<int, std::unique_ptr<Sheet>> sheets_;
};

}  // namespace engine
