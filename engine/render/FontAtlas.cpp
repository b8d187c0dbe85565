#include "engine/render/FontAtlas.hpp"

#include "platform/files/WholeFile.hpp"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
constexpr int kFirst = 32, kCount = 95;
}

const char* FontAtlas::defaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

FontAtlas::FontAtlas(const std::string& path) {
  std::string error;
  auto bytes = platform::files::readFile(path, error);
  if (!bytes) throw std::runtime_error("cannot read the font " + path + ": " + error);
  ttf_ = std::move(*bytes);
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + path);
}

FontAtlas::~FontAtlas() = default;

int FontAtlas::sheetSize(float pixelSize) {
  constexpr int kSmallest = 6, kLargest = 256;
  const int exact = std::clamp(static_cast<int>(std::lround(pixelSize)), kSmallest, kLargest);
  if (exact <= kExactUpTo) return exact;
  float rung = kExactUpTo;
  while (rung < pixelSize && rung < kLargest) rung = std::ceil(rung * kStep);
  return std::min(static_cast<int>(rung), kLargest);
}

const FontAtlas::Sheet& FontAtlas::sheet(float pixelSize) {
  const int size = sheetSize(pixelSize);
  auto& slot = sheets_[size];
  if (slot) return *slot;
  auto s = std::make_unique<Sheet>();
  s->size = size;
  s->width = s->height = 64;
  while (s->width * s->height < size * size * kCount * 2) (s->width <= s->height ? s->width : s->height) *= 2;
  std::vector<stbtt_packedchar> chars(kCount);
  for (;;) {
    s->pixels.assign(static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height), 0);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, s->pixels.data(), s->width, s->height, 0, 1, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    const bool fits = stbtt_PackFontRange(&pack, ttf_.data(), 0, static_cast<float>(size), kFirst, kCount, chars.data());
    stbtt_PackEnd(&pack);
    if (fits) break;
    s->height *= 2;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  s->ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
  for (int i = 0; i < kCount; ++i) {
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars.data(), s->width, s->height, i, &x, &y, &q, 0);
    s->quads.push_back({{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}});
    s->advance.push_back(x);
  }
  slot = std::move(s);
  return *slot;
}

float FontAtlas::fittingSize(const std::vector<std::string>& lines, float pixelSize, float width) {
  const float smallest = std::max(1.0f, std::ceil(pixelSize / 3));
  float size = pixelSize;
  // Widths follow the size only roughly (each size has its own rounded advances): a few steps
  // down settle it.
  for (int step = 0; step < 4 && size > smallest; ++step) {
    const Sheet& s = sheet(size);
    const float scale = size / static_cast<float>(s.size);
    // Too wide even at the smallest size is as far as measuring need go (a name of any length
    // costs no more).
    const float enough = width * size / smallest;
    float widest = 0;
    for (const std::string& line : lines) {
      float w = 0;
      for (unsigned char c : line) {
        if (c >= kFirst && c < kFirst + kCount) w += s.advance[c - kFirst] * scale;
        if (w > enough) break;
      }
      widest = std::max(widest, w);
      if (widest > enough) break;
    }
    if (widest <= width) break;
    size = std::max(smallest, std::floor(size * width / widest));
  }
  return size;
}

float FontAtlas::measure(std::string_view text, float pixelSize) {
  const Sheet& s = sheet(pixelSize);
  const float scale = pixelSize / static_cast<float>(s.size);
  float w = 0;
  for (unsigned char c : text)
    if (c >= kFirst && c < kFirst + kCount) w += s.advance[c - kFirst];
  return w * scale;
}

}  // namespace engine
