/*
 * An RGBA colour, opaque white by default, with exact channel-by-channel equality.
 */
#pragma once

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
