#pragma once
// Keyboard keys the game can ask about. Names (lower case) are what input files use.
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Backspace, Tab, Left, Right, Up, Down,
  Count
};

std::string_view keyName(Key key);                      // "z", "0", "space", "left"
std::optional<Key> keyFromName(std::string_view name);  // the inverse

}  // namespace engine
