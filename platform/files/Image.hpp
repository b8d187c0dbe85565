#pragma once
// Pixels in memory: 8-bit RGBA, rows from the top, no padding.
#include <cstdint>
#include <vector>

namespace platform::files {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool consistent() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
  }
};

}  // namespace platform::files
