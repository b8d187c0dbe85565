/*
 * Holds the pixels of a texture, which start blank or from a given image and can be replaced by a
 * PNG.
 */
#include "platform/files/Texture.hpp"

#include "platform/files/Png.hpp"

#include <algorithm>
#include <utility>

namespace platform::files {

Texture::Texture(int width, int height, bool mipmaps) : mipmaps_(mipmaps) {
  image_.width = std::max(width, 1);
  image_.height = std::max(height, 1);
  // Zero in all four channels is transparent black.
  image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
}

Texture::Texture(Image image, bool mipmaps) : image_(std::move(image)), mipmaps_(mipmaps) {}

bool Texture::loadPng(std::span<const std::uint8_t> png, std::string& error) {
  // Decoded into a separate image and moved in only on success, which keeps the old picture on
  // failure. The mipmap setting stays as it was.
  auto decoded = decodePng(png, error);
  if (!decoded) return false;
  image_ = std::move(*decoded);
  return true;
}

}  // namespace platform::files
