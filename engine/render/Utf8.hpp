#pragma once
// Reading text from outside (a profile name, say) one letter at a time.
#include <cstddef>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `at`, moving `at` past it. A byte that begins no well-formed
// sequence reads as U+FFFD and is stepped over alone, so a broken name never swallows the letters after it.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

}  // namespace engine
