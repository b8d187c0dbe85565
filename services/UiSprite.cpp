#include "services/UiSprite.hpp"

#include <algorithm>
#include <cmath>

namespace services {

std::shared_ptr<const engine::Sprite> toUiSprite(const platform::files::Sprite& sprite) {
  const platform::files::Image& image = sprite.texture().image();
  const auto rect = sprite.rect();
  // Sprite rectangles count rows from the bottom, image rows run from the top.
  // Rounding a fractional rectangle never reaches past the image.
  const int x = std::clamp(static_cast<int>(std::lround(rect.x)), 0, image.width);
  const int y = std::clamp(static_cast<int>(std::lround(rect.y)), 0, image.height);
  const int width = std::clamp(static_cast<int>(std::lround(rect.width)), 0, image.width - x);
  const int height = std::clamp(static_cast<int>(std::lround(rect.height)), 0, image.height - y);
  const int top = image.height - y - height;

  auto out = std::make_shared<engine::Sprite>();
  out->width = width;
  out->height = height;
  out->pivot = sprite.pivot();
  out->pixelsPerUnit = sprite.pixelsPerUnit();
  out->rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int row = top; row < top + height; ++row) {
    auto from = image.rgba.begin() + (static_cast<std::ptrdiff_t>(row) * image.width + x) * 4;
    out->rgba.insert(out->rgba.end(), from, from + static_cast<std::ptrdiff_t>(width) * 4);
  }
  return out;
}

}  // namespace services
