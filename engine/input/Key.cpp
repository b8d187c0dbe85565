/*
 * Maps keys to their names and back through one table indexed by the enum's value.
 */
#include "engine/input/Key.hpp"

#include <array>

namespace engine {
namespace {
// The order must match Key's. A list that is too short still compiles and leaves empty names at
// the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "backspace", "tab", "left", "right", "up", "down"};
}

std::string_view keyName(Key key) { return kNames.at(static_cast<std::size_t>(key)); }

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
