#pragma once
// A rectangle of a texture drawn as a picture: the rectangle in pixels (origin at the
// texture's lower left, as sprite rectangles usually are), a pivot as a fraction of the
// rectangle, and how many pixels make one scene unit.
#include "platform/files/Texture.hpp"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform::files {

struct PixelRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

class Sprite {
public:
  // Nullopt with the reason in `error` when there is no texture, the rectangle is empty or
  // leaves the texture, or pixelsPerUnit is not positive.
  static std::optional<Sprite> create(std::shared_ptr<const Texture> texture, PixelRect rect, glm::vec2 pivot,
                                      float pixelsPerUnit, std::string& error);

  const Texture& texture() const { return *texture_; }
  PixelRect rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in scene units.
  glm::vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
  Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, glm::vec2 pivot, float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  std::shared_ptr<const Texture> texture_;
  PixelRect rect_;
  glm::vec2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace platform::files
