/*
 * Finds the asset folder from the running program's own location, with a compiled-in path as
 * fallback, and turns a scene argument into a path relative to it.
 */
#include "app/AssetFolder.hpp"

namespace app {

std::filesystem::path assetFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // /game/build/app gives /game/assets, which counts only if it holds build.json.
    const auto beside = exe.parent_path().parent_path() / "assets";
    if (std::filesystem::exists(beside / "build.json", ec)) return beside;
  }
  return SWARMCLIMB_ASSET_DIR;
}

std::optional<std::string> sceneInAssetFolder(const std::filesystem::path& assets, const std::string& given) {
  std::error_code ec;
  // A path to an existing file (from the shell), else one relative to the asset folder.
  std::filesystem::path file = std::filesystem::exists(given, ec) ? std::filesystem::path(given) : assets / given;
  const auto full = std::filesystem::weakly_canonical(file, ec);
  const auto root = std::filesystem::weakly_canonical(assets, ec);
  if (ec) return std::nullopt;
  // This compares text alone, so both paths are made canonical first; a leading ".." means the
  // file lies outside.
  const auto relative = full.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

}  // namespace app
