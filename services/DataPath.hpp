#pragma once
// Paths inside the installed application data folder. Each name must be one plain file or
// folder name, so that no name (wherever it came from) can lead outside the folder.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// data folder / names[0] / names[1] ...; nullopt with the reason in `error` when there is no
// data folder, a name is empty, "." or "..", or holds a path separator or a NUL, or a name
// already in the folder is a symbolic link.
std::optional<std::filesystem::path> pathInDataFolder(std::initializer_list<std::string_view> names, std::string& error);

}  // namespace services
