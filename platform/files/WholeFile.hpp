#pragma once
// Whole-file read and write. A write never leaves a half-written file behind: the bytes go to
// a temporary file beside the target, are flushed to the disk and renamed into place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::files {

using Bytes = std::vector<std::uint8_t>;

// No file the game reads comes near this; a device or a runaway file stops here instead of
// filling the memory.
inline constexpr std::size_t maxReadBytes = 64u << 20;

// Nullopt with the reason in `error` when the file cannot be read or holds more than
// `maxBytes`.
std::optional<Bytes> readFile(const std::filesystem::path& file, std::string& error, std::size_t maxBytes = maxReadBytes);
// Replaces the file (or creates it; its folder must exist). False with the reason on failure,
// and then the earlier file, if any, is untouched. Only a regular file is replaced: a name
// that is a folder, a link, a device or a pipe is an error.
bool writeFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace platform::files
