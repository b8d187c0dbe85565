/*
 * Converts between PNG bytes and RGBA pixels with the stb libraries. decodePng first has
 * checkStructure walk the chunks, and only a file that passes reaches the stb decoder; readPngFile
 * just puts a file read in front. encodePng goes the other way and collects the encoder's output
 * in a vector. An empty reason from checkStructure means success.
 */
#include "platform/files/Png.hpp"

#include "platform/files/WholeFile.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <cstring>
#include <fmt/format.h>

namespace platform::files {
namespace {

constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t readBigEndian(const std::uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would not
  // fit after moving 24 bits.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The chunk checksum of the PNG format (CRC-32, polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  // Built once, on the first call: one entry for each byte value, so the loop below handles a
  // whole byte per step instead of eight single bits.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Bytes outside printable ASCII become '?', because the name is put into error messages. No
// altered name can pass for IHDR or IEND, as neither contains a '?'.
std::string chunkName(const std::uint8_t* type) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += (type[i] >= 32 && type[i] < 127) ? char(type[i]) : '?';
  return name;
}

// Walks the chunks; empty on success, else the reason.
std::string checkStructure(std::span<const std::uint8_t> png) {
  if (png.size() < signature.size() || std::memcmp(png.data(), signature.data(), signature.size()) != 0)
    return "not a PNG file (no PNG signature)";
  // Offset of the current chunk. It never passes the end, since each chunk is checked to fit
  // before the step forward, so png.size() - at cannot wrap.
  std::size_t at = signature.size();
  bool first = true;
  while (true) {
    // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the checksum.
    if (png.size() - at < 12) return "truncated (the file ends before its end chunk)";
    std::uint32_t length = readBigEndian(&png[at]);
    const std::uint8_t* type = &png[at + 4];
    std::string name = chunkName(type);
    // Compares the length with the room left instead of adding it to the offset. With 20 bytes
    // left, 8 remain for data, so a length of 9 is refused.
    if (length > 0x7FFFFFFFu || png.size() - at - 12 < length)
      return fmt::format("truncated (chunk {} runs past the end of the file)", name);
    // The checksum covers type and data but not the length field. For a 13-byte header that is 17
    // bytes from at + 4, with the stored checksum at at + 21.
    auto covered = png.subspan(at + 4, 4 + length);
    if (crc32(covered) != readBigEndian(&png[at + 8 + length]))
      return fmt::format("damaged (checksum of chunk {} does not match)", name);
    if (first) {
      if (name != "IHDR" || length != 13) return "damaged (the first chunk is not the image header)";
      std::uint32_t width = readBigEndian(&png[at + 8]);
      std::uint32_t height = readBigEndian(&png[at + 12]);
      if (width == 0 || height == 0) return "damaged (the image has no pixels)";
      // Bounds the memory before decoding: 4096 x 4096 pixels of 4 bytes make 64 MiB.
      if (width > maxPngSide || height > maxPngSide)
        return fmt::format("too large ({}x{} pixels; at most {}x{} are accepted)", width, height, maxPngSide,
                           maxPngSide);
      first = false;
    }
    at += 12 + length;
    // The only successful way out; bytes after the end chunk are not looked at.
    if (name == "IEND") return {};
  }
}

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> png, std::string& error) {
  error = checkStructure(png);
  if (!error.empty()) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the copy below can count
  // on 4 bytes per pixel. The buffer belongs to stb and is freed after the copy.
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  if (!pixels) {
    error = fmt::format("cannot be decoded ({})", stbi_failure_reason());
    return std::nullopt;
  }
  Image image{width, height, {}};
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

std::optional<Image> readPngFile(const std::filesystem::path& file, std::string& error) {
  auto bytes = readFile(file, error);
  return bytes ? decodePng(*bytes, error) : std::nullopt;
}

std::vector<std::uint8_t> encodePng(const Image& image, std::string& error) {
  std::vector<std::uint8_t> out;
  if (!image.consistent()) {
    error = fmt::format("cannot encode a {}x{} image from {} bytes of pixels", image.width, image.height,
                        image.rgba.size());
    return out;
  }
  // Captures nothing, so it converts to the plain function pointer stb takes; the vector comes in
  // through the context. It appends, so output may arrive in several pieces.
  auto append = [](void* context, void* data, int size) {
    auto& sink = *static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    sink.insert(sink.end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "the PNG encoder failed";
    // Drops partial output, so that an empty result marks a failure.
    out.clear();
  }
  return out;
}

}  // namespace platform::files
