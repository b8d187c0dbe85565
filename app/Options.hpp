#pragma once
// The command line of swarmclimb.
#include "app/Failure.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A screenshot taken in the first frame whose game time has reached `time`.
struct TimedShot {
  double time;
  std::string file;
};

struct Options {
  std::optional<std::string> dataDir;
  bool headless = false;
  std::optional<long> frames;
  std::optional<int> levels;
  bool autoplay = false;
  std::optional<std::string> inputFile;
  std::optional<std::string> recordFile;
  std::optional<std::string> traceFile;
  std::optional<std::string> statsFile;
  std::uint64_t seed = 1;
  bool fixedStep = false;  // a window's frames step by 1/60 s, not by the clock
  std::optional<std::string> screenshotFile;
  std::vector<TimedShot> shots;  // in the order given
  std::optional<std::string> socialProfile;
  bool printOutbox = false;
  std::optional<std::string> dumpScene;
  std::optional<std::string> levelFile;  // plays this scene alone, keeping no progress
  bool overview = false;                 // --screenshot shows the level's whole wall
  bool checkLevels = false;
  bool quiet = false;     // headless, without a line per level outcome
  bool botSteers = true;  // false: the bot taps the buttons and holds on, never steering
  bool debugKeys = false;  // W and L decide each level
  bool help = false;
};

Options parseOptions(int argc, char** argv);  // throws UsageError, also for options that exclude each other
const char* usage();

}  // namespace app
