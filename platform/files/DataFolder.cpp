/*
 * Chooses the folder for the game's data and tests whether it can be used. Choosing only builds a
 * path; looking, creating and probing are separate calls that touch the disk.
 */
#include "platform/files/DataFolder.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::files {

namespace fs = std::filesystem;

std::optional<fs::path> resolveDataFolder(std::string_view dataOption, std::string_view xdgDataHome,
                                          std::string_view home) {
  if (!dataOption.empty()) return fs::path(dataOption);
  // A relative value is passed over as if it were not set, and the choice falls to the home
  // folder.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "swarmclimb";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "swarmclimb";
  return std::nullopt;
}

std::optional<fs::path> resolveDataFolder(std::string_view dataOption) {
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    return std::string_view(value ? value : "");
  };
  return resolveDataFolder(dataOption, env("XDG_DATA_HOME"), env("HOME"));
}

bool folderExists(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

bool createFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Looks again after creating, so that true means a folder is really there.
  if (!ec && folderExists(folder)) return true;
  error = ec ? ec.message() : "a file of that name is in the way";
  return false;
}

bool folderWritable(const fs::path& folder, std::string& error) {
  // mkstemp writes the name it chose over the six X's, so the string must be modifiable; the same
  // string then names the file to remove.
  std::string probe = (folder / ".write-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace platform::files
