#include "platform/files/WholeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

std::string lastError() { return std::strerror(errno); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// The temporary file is made private; the file in place gets what any new file would, so that
// a player's umask (077, say) also keeps saved pictures private.
mode_t modeOfNewFiles() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A run killed between creating its temporary and the rename leaves the temporary behind;
// the next write of the same file clears it, so they never pile up.
void removeStaleTemporaries(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) fs::remove(entry.path(), ec);
  }
}

}  // namespace

std::optional<Bytes> readFile(const fs::path& file, std::string& error, std::size_t maxBytes) {
  // Opened without waiting: a named pipe that nobody writes to would hold the open, and the
  // game, for ever. Read as usual after that: such a pipe reads as empty.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = lastError();
    return std::nullopt;
  }
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = "is a folder";
    return std::nullopt;
  }
  Bytes bytes;
  bool good = true;
  for (std::size_t chunk = 64 << 10; good && bytes.size() <= maxBytes;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + chunk);
    const ssize_t n = ::read(fd, bytes.data() + at, chunk);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    good = n >= 0;
    if (!good) error = lastError();
    bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) break;
  }
  ::close(fd);
  if (good && bytes.size() > maxBytes) {
    error = maxBytes % (1u << 20) == 0 ? fmt::format("larger than {} MiB; not read", maxBytes >> 20)
                                       : fmt::format("larger than {} bytes; not read", maxBytes);
    good = false;
  }
  if (!good) return std::nullopt;
  return bytes;
}

bool writeFileAtomic(const fs::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
  // The rename would replace whatever has the name: a device node, a link, a pipe.
  struct stat there {};
  if (::lstat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
    error = S_ISDIR(there.st_mode) ? "is a folder" : "is not a regular file; only files are replaced";
    return false;
  }
  removeStaleTemporaries(file);
  std::string temporary = file.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = lastError();
    return false;
  }
  bool good = writeAll(fd, bytes) && ::fchmod(fd, modeOfNewFiles()) == 0 && ::fsync(fd) == 0;
  if (!good) error = lastError();
  if (::close(fd) != 0 && good) {
    error = lastError();
    good = false;
  }
  if (good && ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = lastError();
    good = false;
  }
  if (!good) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(file.parent_path());
  return true;
}

}  // namespace platform::files
