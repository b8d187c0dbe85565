#pragma once
// How app/ reports what ends a run early: code that cannot go on throws a Failure, and the one
// place that catches it (main, or the session around a frame) prints it and exits with its status.
// Engine and platform calls that answer with a value or an error text are turned into one here.
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace app {

class Failure : public std::runtime_error {
public:
  // A run-time failure (status 1) said in one line.
  explicit Failure(const std::string& line) : Failure(line, 1) {}
  // A failure whose reason the log has already given (a data file's error line).
  static Failure alreadyLogged() { return Failure("", 1); }

  int status() const { return status_; }

protected:
  Failure(const std::string& line, int status) : std::runtime_error(line), status_(status) {}

private:
  int status_;
};

// A command line the program cannot run (status 2): printed with the usage.
struct UsageError : Failure {
  explicit UsageError(const std::string& line) : Failure(line, 2) {}
};

// Writes "swarmclimb: <line>" (and the usage for a usage error) to `err`; returns the exit status.
int report(const Failure& failure, std::ostream& err);

}  // namespace app
