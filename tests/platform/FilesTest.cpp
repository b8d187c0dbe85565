/*
 * Exercises the file helpers on real files: working out the data folder, creating folders, reading
 * and replacing whole files, and locking a folder. Tests that touch the disk build their own
 * TempDir, so they share no files, while the umask changed by one of them belongs to the whole
 * process. The helpers report failure through their result plus an error string passed in by the
 * caller, so the checks look at both. Several tests also list the folder after a write, since a
 * leftover temporary file shows up only there.
 */
#include "platform/files/DataFolder.hpp"
#include "platform/files/FolderLock.hpp"
#include "platform/files/WholeFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <future>
#endif

#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace platform::files;

TEST(DataFolder, ResolvesOptionThenXdgThenHome) {
  // An empty string counts as not given. The option is used exactly as written, relative or not,
  // while the other two sources get a suffix: home "/h" becomes "/h/.local/share/swarmclimb".
  struct Case {
    const char* option;
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/tmp/d", "/x", "/h", fs::path("/tmp/d")},
      {"rel/d", "/x", "/h", fs::path("rel/d")},
      {"", "/x", "/h", fs::path("/x/swarmclimb")},
      {"", "relative/x", "/h", fs::path("/h/.local/share/swarmclimb")},  // XDG ignores relative paths
      {"", "", "/h", fs::path("/h/.local/share/swarmclimb")},
      {"", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + "|" + c.xdg + "|" + c.home);
    EXPECT_EQ(resolveDataFolder(c.option, c.xdg, c.home), c.expected);
  }
}

TEST(DataFolder, CreatesNestedFoldersAndSaysWhyItCannot) {
  test::TempDir dir;
  std::string error;
  auto nested = dir.path() / "profile" / "deeper";
  EXPECT_FALSE(folderExists(nested));
  EXPECT_TRUE(createFolder(nested, error)) << error;
  EXPECT_TRUE(folderExists(nested));
  EXPECT_TRUE(createFolder(nested, error)) << "an existing folder is fine";

  // A plain file cannot hold children, so creating a folder below it fails whatever rights the
  // test runs with.
  auto blocker = dir.write("blocker", "x");
  EXPECT_FALSE(folderExists(blocker));
  EXPECT_FALSE(createFolder(blocker / "sub", error));
  EXPECT_FALSE(error.empty());
}

TEST(WholeFile, WriteReplacesAtomicallyAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  auto file = dir.path() / "picture.png";
  std::string error;
  // The sizes go from 3 bytes to 100000 and then to none, so bytes surviving from a longer earlier
  // version would break the comparisons.
  const Bytes first = {1, 2, 3}, second(100000, 7);
  ASSERT_TRUE(writeFileAtomic(file, first, error)) << error;
  ASSERT_TRUE(writeFileAtomic(file, second, error)) << error;
  EXPECT_EQ(readFile(file, error), second);
  ASSERT_TRUE(writeFileAtomic(file, Bytes{}, error)) << error;
  EXPECT_EQ(readFile(file, error), Bytes{});
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(WholeFile, WriteClearsTemporariesThatAKilledRunLeftBehind) {
  test::TempDir dir;
  auto file = dir.path() / "picture.png";
  // Only the target's own name followed by ".tmp-" and six characters is cleared. "longer1" has
  // seven and other.png is a different target, so both of those stay.
  dir.write("picture.png.tmp-a1B2c3", "half");
  dir.write("picture.png.tmp-Zz9yX8", "half");
  dir.write("other.png.tmp-a1B2c3", "not ours");
  dir.write("picture.png.tmp-longer1", "not a temporary of ours either");
  std::string error;
  ASSERT_TRUE(writeFileAtomic(file, Bytes{1}, error)) << error;
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"picture.png", "other.png.tmp-a1B2c3", "picture.png.tmp-longer1"}));
}

TEST(WholeFile, FailuresSayWhyAndKeepTheEarlierFile) {
  test::TempDir dir;
  std::string error;
  // A failed read tests as false, which keeps it distinct from an empty file, whose result equals
  // Bytes{}.
  EXPECT_FALSE(readFile(dir.path() / "missing", error));
  EXPECT_FALSE(error.empty());
  // Emptied so that the text checked next can only come from the following call.
  error.clear();
  EXPECT_FALSE(readFile(dir.path(), error));
  EXPECT_EQ(error, "is a folder");

  error.clear();
  EXPECT_FALSE(writeFileAtomic(dir.path() / "no-such-folder" / "f", Bytes{1}, error));
  EXPECT_FALSE(error.empty());

  // The target is a folder: the rename fails and the temporary file is cleaned up.
  auto folder = dir.path() / "taken";
  fs::create_directory(folder);
  dir.write("taken/inside", "keep");
  EXPECT_FALSE(writeFileAtomic(folder, Bytes{1}, error));
  // The count is 1 for the folder itself: the iterator does not descend, so "inside" is not an
  // entry here.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(readFile(folder / "inside", error), (Bytes{'k', 'e', 'e', 'p'}));
}

// A screenshot or picture path naming something other than a file leaves it in place.
TEST(WholeFile, OnlyRegularFilesAreReplaced) {
  test::TempDir dir;
  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto target = dir.write("target.png", "keep");
  const auto link = dir.path() / "link.png";
  fs::create_symlink(target, link);
  const auto dangling = dir.path() / "dangling.png";
  fs::create_symlink(dir.path() / "nowhere.png", dangling);
  // Under node (the web build's tests) mkfifo makes a plain file: the pipe case needs a real one.
  const bool realPipe = fs::is_fifo(pipe);
  std::vector<fs::path> paths{link, dangling};
  if (realPipe) paths.push_back(pipe);
  for (const auto& path : paths) {
    std::string error;
    EXPECT_FALSE(writeFileAtomic(path, Bytes{1}, error)) << path;
    EXPECT_EQ(error, "is not a regular file; only files are replaced");
  }
  if (realPipe) {
    EXPECT_TRUE(fs::is_fifo(pipe));
  }
  EXPECT_TRUE(fs::is_symlink(link));
  // A write that followed the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere.png"));
  std::string error;
  EXPECT_EQ(readFile(target, error), (Bytes{'k', 'e', 'e', 'p'}));
  // The same call succeeds for a regular file and for a free name, so the refusals above depend on
  // what sits at the path.
  EXPECT_TRUE(writeFileAtomic(target, Bytes{1}, error)) << error;
  EXPECT_TRUE(writeFileAtomic(dir.path() / "new.png", Bytes{1}, error)) << error;
}

#ifndef __EMSCRIPTEN__  // the browser has neither named pipes nor threads to watch a read with
// A path from outside (a profile's picture) may name a pipe that nobody writes to: it reads as
// empty instead of holding the game for ever.
TEST(WholeFile, APipeThatNobodyWritesToReadsAsEmpty) {
  test::TempDir dir;
  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  if (!fs::is_fifo(pipe)) GTEST_SKIP() << "no named pipes here";
  std::string error;
  // The read runs on its own thread so that a blocked one can be timed out instead of hanging the
  // test run.
  auto reading = std::async(std::launch::async, [&] { return readFile(pipe, error); });
  const bool returned = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Opening and closing the write end gives a waiting reader its end of file; without it the get()
  // below would never return. O_NONBLOCK keeps this open from waiting in turn when no reader is
  // there.
  if (!returned) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the stuck read end
  EXPECT_TRUE(returned) << "the read waited for a writer";
  EXPECT_EQ(reading.get(), Bytes{}) << error;
}
#endif

TEST(WholeFile, AWrittenFileGetsTheModeTheUmaskGives) {
  test::TempDir dir;
  // The umask can be read only by setting it, so this call fetches the old value for the restore
  // at the end.
  const mode_t before = ::umask(0);
  // The expected mode is 0666 without the mask's bits: 0666 with 027 removed is 0640. The same
  // file is rewritten each time, so going from 0600 to 0644 shows that the earlier file's mode is
  // not carried over.
  for (auto [mask, mode] : {std::pair<mode_t, mode_t>{077, 0600}, {022, 0644}, {027, 0640}}) {
    ::umask(mask);
    std::string error;
    ASSERT_TRUE(writeFileAtomic(dir.path() / "picture.png", Bytes{1, 2}, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "picture.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode) << std::oct << mask;
  }
  ::umask(before);
}

TEST(FolderLock, OneHolderAtATimeAndFreedWhenDropped) {
  test::TempDir dir;
  std::string error;
  {
    FolderLock first(dir.path(), error);
    // Skips only when the platform has no locks at all; another cause of Unavailable goes on to
    // fail the next check.
    if (first.state() == FolderLock::State::Unavailable && error == "this platform has no file locks") GTEST_SKIP() << error;
    EXPECT_EQ(first.state(), FolderLock::State::Held) << error;
    // The second holder lives in the same process, so the lock has to exclude more than other
    // processes. Both objects end with this block, which frees the folder for the one after it.
    FolderLock second(dir.path(), error);
    EXPECT_EQ(second.state(), FolderLock::State::InUse);
  }
  FolderLock again(dir.path(), error);
  EXPECT_EQ(again.state(), FolderLock::State::Held) << error;
  // A missing folder must give Unavailable and not InUse, so callers can tell it from a folder
  // that someone else holds.
  FolderLock nowhere(dir.path() / "missing", error);
  EXPECT_EQ(nowhere.state(), FolderLock::State::Unavailable);
}

}  // namespace
