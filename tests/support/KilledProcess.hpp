#pragma once
// A program started for a crash test: its standard output comes back through a pipe (or its
// output goes to /dev/null), and the test ends it with SIGKILL whenever it likes. Header-only.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

class KilledProcess {
public:
  // `args` starts with the program's path. Without `captureOutput` its output is dropped.
  explicit KilledProcess(const std::vector<std::string>& args, bool captureOutput = true) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      if (captureOutput) {
        ::dup2(fds[1], STDOUT_FILENO);
      } else {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
      }
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      std::_Exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~KilledProcess() {
    if (pid_ > 0) kill();
    ::close(out_);
  }
  KilledProcess(const KilledProcess&) = delete;
  KilledProcess& operator=(const KilledProcess&) = delete;

  // Reads until `count` lines have come (or the program is gone); returns the first.
  std::string waitForLines(long count) {
    while (std::count(buffer_.begin(), buffer_.end(), '\n') < count && readSome()) {}
    return buffer_.substr(0, buffer_.find('\n'));
  }
  // SIGKILL, then every line it had written.
  std::vector<std::string> kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {}
    std::vector<std::string> lines;
    std::istringstream in(buffer_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

private:
  bool readSome() {
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

}  // namespace test
