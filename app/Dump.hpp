#pragma once
#include <filesystem>
#include <ostream>
#include <string>

namespace app {

// Prints a scene file's object tree with every component's fields. False (after logging the
// file's error line) when the scene cannot be built.
bool dumpScene(const std::filesystem::path& assetRoot, const std::string& scene, std::ostream& out);

}  // namespace app
