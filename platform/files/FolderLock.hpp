#pragma once
// One copy of the game per data folder. Each copy keeps the player's progress in memory and
// writes it back on change, so a second copy on the same folder would undo the first one's
// progress. The lock is an advisory lock on a file in the folder; the system drops it when the
// process ends, however it ends.
#include <filesystem>
#include <string>

namespace platform::files {

class FolderLock {
public:
  static constexpr const char* fileName = "swarmclimb.lock";
  enum class State {
    Held,         // this copy holds the folder
    InUse,        // another copy holds it
    Unavailable,  // no lock can be taken here (a folder that takes no files, a platform without locks)
  };

  // Tries once, never waits. `error` says why when the state is not Held.
  FolderLock(const std::filesystem::path& folder, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }

private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace platform::files
