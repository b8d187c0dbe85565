#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The game's assets: beside the program (../assets from build/), else the source tree's.
std::filesystem::path assetFolder();

// A scene named on the command line, as a path inside the asset folder (or nothing if outside).
std::optional<std::string> sceneInAssetFolder(const std::filesystem::path& assets, const std::string& given);

}  // namespace app
