#pragma once
// The per-application data folder: prefs, outbox and the cached profile picture live there.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// Where the data folder is: `dataOption` (the --data value) when given, else
// $XDG_DATA_HOME/swarmclimb (only an absolute value counts, as the XDG rules say), else
// $HOME/.local/share/swarmclimb. Empty strings stand for "not set". Nullopt when none applies.
std::optional<std::filesystem::path> resolveDataFolder(std::string_view dataOption, std::string_view xdgDataHome,
                                                       std::string_view home);
// The same, reading the two variables from the environment.
std::optional<std::filesystem::path> resolveDataFolder(std::string_view dataOption);

bool folderExists(const std::filesystem::path& folder);
// Creates the folder and its parents; false (with the reason in `error`) when it cannot.
bool createFolder(const std::filesystem::path& folder, std::string& error);
// Whether a file can be made in the folder, tried for real (permission bits do not tell for
// root or a read-only mount); false with the reason in `error`.
bool folderWritable(const std::filesystem::path& folder, std::string& error);

}  // namespace platform::files
