#include "engine/render/TextLayout.hpp"

#include "engine/render/Utf8.hpp"

#include <algorithm>
#include <string>

namespace engine {

std::string fitLine(std::string_view line, float width, FontAtlas& font, float pixelSize) {
  const std::string& ellipsis = font.ellipsis();
  const float room = width - font.measure(ellipsis, pixelSize);
  std::size_t cut = 0;  // where the text stops if it needs the ellipsis
  bool over = false;
  font.advance(line, pixelSize, [&](std::size_t end, float x) {
    if (x <= room) cut = end;
    return !(over = x > width);
  });
  if (!over) return std::string(line);
  if (room < 0) return {};
  while (cut > 0 && line[cut - 1] == ' ') --cut;
  return std::string(line.substr(0, cut)) + ellipsis;
}

const FontAtlas::Sheet& layoutText(const UiItem& item, FontAtlas& font, glm::vec2 screen, std::vector<GlyphQuad>& out) {
  out.clear();
  // Views into the item's text, as its lines; kept from call to call for their room, since
  // every label is laid out again each frame.
  static thread_local std::vector<std::string_view> lines;
  lines.clear();
  const std::string_view text = item.text;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const float pixelSize =
      item.ellipsis || item.rect.z <= 0 || lines.empty() ? item.pixelSize : font.fittingSize(lines, item.pixelSize, item.rect.z);
  const FontAtlas::Sheet& sheet = font.sheetFor(item.text, pixelSize);
  const float scale = pixelSize / static_cast<float>(sheet.size);
  const float lineHeight = pixelSize * 1.15f;
  const float block = lineHeight * static_cast<float>(lines.size());
  const int column = static_cast<int>(item.align) % 3, row = static_cast<int>(item.align) / 3;  // left/centre/right, top/middle/bottom
  // Lines are stacked and centred vertically in the rect.
  float y = row == 0 ? item.rect.y : row == 2 ? item.rect.y + item.rect.w - block : item.rect.y + (item.rect.w - block) * 0.5f;
  std::string fitted;
  for (std::string_view line : lines) {
    if (y > screen.y) break;
    if (y + lineHeight < 0) {
      y += lineHeight;
      continue;
    }
    if (item.ellipsis) line = fitted = fitLine(line, item.rect.z, font, pixelSize);
    // Left-aligned text starts at the rect's edge: its width, a read of the whole line, is not needed.
    const float w = column == 0 ? 0.0f : font.measure(line, pixelSize);
    float x = column == 0 ? item.rect.x : column == 2 ? item.rect.x + item.rect.z - w : item.rect.x + (item.rect.z - w) * 0.5f;
    const float baseline = y + (lineHeight - pixelSize) * 0.5f + sheet.ascent * scale;
    for (std::size_t at = 0; at < line.size() && x <= screen.x;) {
      const int g = FontAtlas::glyph(nextCodepoint(line, at));
      if (g < 0) continue;
      const FontAtlas::Quad& q = sheet.quads[static_cast<std::size_t>(g)];
      if (x + q.p1.x * scale >= 0)
        out.push_back({{x + q.p0.x * scale, baseline + q.p0.y * scale, x + q.p1.x * scale, baseline + q.p1.y * scale},
                       {q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y}});
      x += sheet.advance[static_cast<std::size_t>(g)] * scale;
    }
    y += lineHeight;
  }
  return sheet;
}

}  // namespace engine
