#include "platform/sqlite/WalHeader.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform::sqlite {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;

std::uint32_t word(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
                   : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

bool walHeaderDamaged(const std::filesystem::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;  // missing, or too short to hold a frame
  // The header's fields are big-endian whatever the byte order of its checksums.
  const std::uint32_t magic = word(header.data(), true);
  if (magic != kMagicLittleEndian && magic != kMagicBigEndian) return true;
  const bool bigEndian = magic == kMagicBigEndian;
  std::uint32_t s0 = 0, s1 = 0;
  for (std::size_t i = 0; i < 24; i += 8) {
    s0 += word(&header[i], bigEndian) + s1;
    s1 += word(&header[i + 4], bigEndian) + s0;
  }
  return s0 != word(&header[24], true) || s1 != word(&header[28], true);
}

}  // namespace platform::sqlite
