#include "engine/render/TextLayout.hpp"

#include <sstream>
#include <string>

namespace engine {

float layoutText(const UiItem& item, FontAtlas& font, glm::vec2 screen, std::vector<GlyphQuad>& out) {
  out.clear();
  std::vector<std::string> lines;
  std::stringstream in(item.text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) return item.pixelSize;
  const float pixelSize = item.rect.z > 0 ? font.fittingSize(lines, item.pixelSize, item.rect.z) : item.pixelSize;
  const FontAtlas::Sheet& sheet = font.sheet(pixelSize);
  const float scale = pixelSize / static_cast<float>(sheet.size);
  const float lineHeight = pixelSize * 1.15f;
  const float block = lineHeight * static_cast<float>(lines.size());
  const int column = static_cast<int>(item.align) % 3, row = static_cast<int>(item.align) / 3;  // left/centre/right, top/middle/bottom
  // Lines are stacked and centred vertically in the rect.
  float y = row == 0 ? item.rect.y : row == 2 ? item.rect.y + item.rect.w - block : item.rect.y + (item.rect.w - block) * 0.5f;
  for (const std::string& line : lines) {
    if (y > screen.y) break;
    if (y + lineHeight < 0) {
      y += lineHeight;
      continue;
    }
    const float w = font.measure(line, pixelSize);
    float x = column == 0 ? item.rect.x : column == 2 ? item.rect.x + item.rect.z - w : item.rect.x + (item.rect.z - w) * 0.5f;
    const float baseline = y + (lineHeight - pixelSize) * 0.5f + sheet.ascent * scale;
    for (unsigned char c : line) {
      if (x > screen.x) break;
      if (c < 32 || c > 126) continue;
      const FontAtlas::Quad& q = sheet.quads[c - 32];
      if (x + q.p1.x * scale >= 0)
        out.push_back({{x + q.p0.x * scale, baseline + q.p0.y * scale, x + q.p1.x * scale, baseline + q.p1.y * scale},
                       {q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y}});
      x += sheet.advance[c - 32] * scale;
    }
    y += lineHeight;
  }
  return pixelSize;
}

}  // namespace engine
