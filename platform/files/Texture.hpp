#pragma once
// An image the renderer can draw, with its own size and pixels (RGBA8).
#include "platform/files/Image.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace platform::files {

class Texture {
public:
  // A blank (transparent) texture of the given size; sides below 1 count as 1.
  Texture(int width, int height, bool mipmaps = false);
  explicit Texture(Image image, bool mipmaps = false);

  // Replaces size and pixels with the PNG's own. On failure the texture is unchanged and
  // `error` says why.
  bool loadPng(std::span<const std::uint8_t> png, std::string& error);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  bool mipmaps() const { return mipmaps_; }
  const Image& image() const { return image_; }

private:
  Image image_;
  bool mipmaps_ = false;
};

}  // namespace platform::files
