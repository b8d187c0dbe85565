/*
 * Decodes one UTF-8 sequence per call; the caller keeps at below text.size(), since the lead byte
 * is read unchecked.
 */
#include "engine/render/Utf8.hpp"

namespace engine {

char32_t nextCodepoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length;
  char32_t cp, least;
  // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither is
  // accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07, least = 0x10000;
  else {
    ++at;
    return kReplacementCharacter;
  }
  if (text.size() - at < length) {
    ++at;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return kReplacementCharacter;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not letters.
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return cp;
}

}  // namespace engine
