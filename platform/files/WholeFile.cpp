#include "platform/files/WholeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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

std::optional<Bytes> readFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    error = "is a folder";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = lastError();
    return std::nullopt;
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read failed";
    return std::nullopt;
  }
  return bytes;
}

bool writeFileAtomic(const fs::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
  removeStaleTemporaries(file);
  std::string temporary = file.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = lastError();
    return false;
  }
  bool good = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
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
