#include "platform/files/FolderLock.hpp"

#include <fcntl.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>

namespace platform::files {

FolderLock::FolderLock([[maybe_unused]] const std::filesystem::path& folder, std::string& error) {
#if defined(__EMSCRIPTEN__)
  // A browser tab has its own storage and no file locks; the page keeps to one game.
  error = "this platform has no file locks";
#else
  const auto file = folder / fileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  const int reason = errno;
  error = std::strerror(reason);
  ::close(fd_);
  fd_ = -1;
  if (reason == EWOULDBLOCK) state_ = State::InUse;
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::files
