/*
 * Judges a relative path by its text alone, without looking at the disk.
 */
#include "platform/files/AssetPath.hpp"

#include <filesystem>

namespace platform::files {

std::optional<std::string> pathInsideFolder(std::string_view relative) {
  // Normalising first leaves a ".." that climbs out at the front, so testing the first step is
  // enough: "a/../../b" becomes "../b".
  const std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || p.is_absolute() || p.empty() || *p.begin() == "..") return std::nullopt;
  return p.generic_string();
}

}  // namespace platform::files
