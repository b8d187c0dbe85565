/*
 * Turns a font file kept in memory into glyph sheets on demand and measures text with them. One
 * table of code point ranges fixes each glyph's index, and that index finds its quad and advance
 * in a sheet of either kind. A request's pixel size is first mapped to a sheet size, which is
 * looked up in the cache and packed only when missing. Fitting a text to a width measures it
 * repeatedly and so may build sheets too.
 */
#include "engine/render/FontAtlas.hpp"

#include "engine/render/Utf8.hpp"
#include "platform/files/WholeFile.hpp"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace engine {
namespace {

struct Range {
  char32_t first;
  int count;
};
// Printable ASCII from ' ' and the ellipsis make the small sheet.
constexpr Range kRanges[] = {{0x20, 95}, {0x2026, 1}, {0xA0, 96}, {0x100, 128}, {0x400, 96}, {0x2010, 22}};
constexpr std::size_t kSmallRanges = 2;

constexpr int glyphCount(std::size_t ranges) {
  int n = 0;
  for (std::size_t i = 0; i < ranges; ++i) n += kRanges[i].count;
  return n;
}
static_assert(glyphCount(kSmallRanges) == FontAtlas::kSmallSheetGlyphs);

}  // namespace

// The index counts through the ranges in table order: U+2026 gets 95, after the 95 ASCII glyphs,
// and U+00A0 gets 96. Reordering the table would change which glyphs the small sheet holds.
int FontAtlas::glyph(char32_t codepoint) {
  int base = 0;
  for (const Range& r : kRanges) {
    if (codepoint >= r.first && codepoint < r.first + static_cast<char32_t>(r.count)) return base + static_cast<int>(codepoint - r.first);
    base += r.count;
  }
  return -1;
}

const char* FontAtlas::defaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

FontAtlas::FontAtlas(const std::string& path) {
  std::string error;
  auto bytes = platform::files::readFile(path, error);
  if (!bytes) throw std::runtime_error("cannot read the font " + path + ": " + error);
  // Kept for the atlas's life, because later sheets are rasterised from these bytes.
  ttf_ = std::move(*bytes);
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + path);
  ellipsis_ = stbtt_FindGlyphIndex(&info, 0x2026) ? "\u2026" : "...";
}

FontAtlas::~FontAtlas() = default;

int FontAtlas::sheetSize(float pixelSize) {
  constexpr int kSmallest = 6, kLargest = 256;
  const int exact = std::clamp(static_cast<int>(std::lround(pixelSize)), kSmallest, kLargest);
  // Above this, sizes climb from 16 by rounded-up steps: 17 gives ceil(17.92) = 18, and 20 goes on
  // to ceil(20.16) = 21.
  if (exact <= kExactUpTo) return exact;
  float rung = kExactUpTo;
  while (rung < pixelSize && rung < kLargest) rung = std::ceil(rung * kStep);
  return std::min(static_cast<int>(rung), kLargest);
}

const FontAtlas::Sheet& FontAtlas::sheetFor(std::string_view text, float pixelSize) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    // An index of -1 also fails this test, so a character that is not drawn never causes the large
    // sheet to be built.
    if (needsEveryLetter(glyph(nextCodepoint(text, at)))) return sheet(pixelSize, true);
  }
  return sheet(pixelSize);
}

const FontAtlas::Sheet& FontAtlas::sheet(float pixelSize, bool everyLetter) {
  // The sheet of every letter stops at a size whose texture every phone takes (4096 pixels a
  // side); larger text is drawn from it scaled up.
  const int size = everyLetter ? std::min(sheetSize(pixelSize), 128) : sheetSize(pixelSize);
  // Sheets sit behind pointers, so a returned reference stays valid as the map grows; the renderer
  // keys its font textures by that address.
  auto& slot = sheets_[{size, everyLetter}];
  if (slot) return *slot;
  const std::size_t rangeCount = everyLetter ? std::size(kRanges) : kSmallRanges;
  const int count = glyphCount(rangeCount);
  auto s = std::make_unique<Sheet>();
  s->size = size;
  s->width = s->height = 64;
  // Room for twice the glyphs' squares; the many narrow letters of the large sheet fit in half that.
  const int room = size * size * count * (everyLetter ? 1 : 2);
  while (s->width * s->height < room) (s->width <= s->height ? s->width : s->height) *= 2;
  std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(count));
  std::vector<stbtt_pack_range> ranges;
  for (int at = 0; const Range& r : std::span(kRanges, rangeCount)) {
    // Each range writes its own slice of `chars`, in table order, so positions there match
    // glyph(). The vector has its full size already, as growing it would leave these pointers
    // dangling.
    ranges.push_back({static_cast<float>(size), static_cast<int>(r.first), nullptr, r.count, chars.data() + at, 0, 0});
    at += r.count;
  }
  for (;;) {
    s->pixels.assign(static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height), 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    stbtt_PackBegin(&pack, s->pixels.data(), s->width, s->height, 0, 1, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    const bool fits = stbtt_PackFontRanges(&pack, ttf_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (fits) break;
    // The next try starts from cleared pixels and packs every range again.
    s->height *= 2;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  s->ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
  for (int i = 0; i < count; ++i) {
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    // The pen starts at 0, so the x it leaves behind is the glyph's advance.
    stbtt_GetPackedQuad(chars.data(), s->width, s->height, i, &x, &y, &q, 0);
    s->quads.push_back({{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}});
    s->advance.push_back(x);
  }
  slot = std::move(s);
  return *slot;
}

float FontAtlas::fittingSize(const std::vector<std::string_view>& lines, float pixelSize, float width) {
  const float smallest = std::max(1.0f, std::ceil(pixelSize / 3));
  float size = pixelSize;
  // Widths follow the size only roughly (each size has its own rounded advances): a few steps
  // down settle it.
  for (int step = 0; step < 4 && size > smallest; ++step) {
    // Too wide even at the smallest size is as far as measuring need go (a name of any length
    // costs no more).
    const float enough = width * size / smallest;
    float widest = 0;
    for (const std::string_view line : lines) {
      widest = std::max(widest, measure(line, size, enough));
      if (widest > enough) break;
    }
    if (widest <= width) break;
    // At size 24 and width 100, a widest line of 150 gives floor(16) = 16, which is then measured
    // in turn.
    size = std::max(smallest, std::floor(size * width / widest));
  }
  return size;
}

float FontAtlas::measure(std::string_view text, float pixelSize, float limit) {
  // The letter that passes the limit is still counted, so a result above `limit` tells the caller
  // that the text is too wide.
  return advance(text, pixelSize, [limit](std::size_t, float x) { return x <= limit; });
}

}  // namespace engine
