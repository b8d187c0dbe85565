/*
 * Builds a sprite only when its texture, rectangle and scale pass, so size() never divides by
 * zero.
 */
#include "platform/files/Sprite.hpp"

#include <fmt/format.h>

namespace platform::files {

std::optional<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, PixelRect rect, glm::vec2 pivot,
                                     float pixelsPerUnit, std::string& error) {
  if (!texture) {
    error = "no texture";
    return std::nullopt;
  }
  // Written so that NaN fails every test.
  bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                rect.x + rect.width <= texture->width() && rect.y + rect.height <= texture->height();
  // Edges may touch: in a 64-pixel-wide texture, x 32 with width 32 passes, while width 33 does
  // not.
  if (!inside) {
    error = fmt::format("rectangle ({}, {}, {}x{}) is not inside the {}x{} texture", rect.x, rect.y, rect.width,
                        rect.height, texture->width(), texture->height());
    return std::nullopt;
  }
  // Negated so that NaN is refused along with zero and negative values.
  if (!(pixelsPerUnit > 0)) {
    error = fmt::format("pixels per unit must be positive, not {}", pixelsPerUnit);
    return std::nullopt;
  }
  // The pivot is not checked; a fraction outside 0 to 1 lies outside the rectangle.
  return Sprite(std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace platform::files
