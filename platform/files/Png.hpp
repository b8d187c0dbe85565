#pragma once
// PNG encoding and decoding. Decoding checks the file's structure (signature, chunk lengths,
// checksums, header, end chunk) before any pixel is unpacked, so a truncated, damaged or
// oversized file is refused with a reason instead of yielding a half image.
#include "platform/files/Image.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::files {

inline constexpr int maxPngSide = 4096;

// Nullopt with the reason in `error` for anything that is not a valid PNG of at most
// maxPngSide x maxPngSide pixels. Any colour type decodes to RGBA.
std::optional<Image> decodePng(std::span<const std::uint8_t> png, std::string& error);
// Reads (capped, as readFile) and decodes a PNG file the same way.
std::optional<Image> readPngFile(const std::filesystem::path& file, std::string& error);

// Empty with the reason in `error` when the image is not consistent.
std::vector<std::uint8_t> encodePng(const Image& image, std::string& error);

}  // namespace platform::files
