// Text from outside is read letter by letter; broken bytes read as U+FFFD one at a time and
// never take the letters after them along.
#include "engine/render/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < text.size();) out.push_back(nextCodepoint(text, at));
  return out;
}

TEST(Utf8Test, ReadsLettersAndReplacesBrokenBytes) {
  constexpr char32_t R = kReplacementCharacter;
  const struct {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  } cases[] = {
      {"ASCII", "Ad", {'A', 'd'}},
      {"two bytes", "\xD0\x96" "a", {0x416, 'a'}},
      {"three bytes", "\xE2\x80\xA6", {0x2026}},
      {"four bytes", "\xF0\x9F\x98\x80!", {0x1F600, '!'}},
      {"cut short at the end", "a\xD0", {'a', R}},
      {"lead without its continuation", "\xE2\x80" "b", {R, R, 'b'}},
      {"stray continuation", "\x80" "c", {R, 'c'}},
      {"overlong", "\xC0\xAF" "d", {R, R, 'd'}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.text), c.expected);
  }
}

}  // namespace
