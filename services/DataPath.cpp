/*
 * Checks all the names before asking for the folder, then appends them one by one, testing each
 * partial path for a link.
 */
#include "services/DataPath.hpp"

#include "services/PlatformServices.hpp"

namespace services {

std::optional<std::filesystem::path> pathInDataFolder(std::initializer_list<std::string_view> names, std::string& error) {
  for (std::string_view name : names) {
    // The explicit length 3 keeps the NUL in the searched set; without it the literal would end
    // there.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
      error = "\"" + std::string(name) + "\" is not a plain name inside the data folder";
      return std::nullopt;
    }
  }
  auto path = dataFolder();
  if (!path) {
    error = "there is no data folder";
    return std::nullopt;
  }
  // A link placed inside the folder would lead reads and writes elsewhere; links are not followed.
  for (std::string_view name : names) {
    *path /= std::filesystem::path(name);
    // A name that does not exist yet is no link, so files still to be created pass.
    std::error_code ec;
    if (std::filesystem::is_symlink(*path, ec)) {
      error = path->string() + " is a symbolic link; links inside the data folder are not followed";
      return std::nullopt;
    }
  }
  return path;
}

}  // namespace services
