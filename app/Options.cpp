/*
 * Turns the command line into an Options value in one pass, then refuses combinations that cannot
 * work together. The parser matches each argument in turn, takes the one after it when the option
 * needs a value, and hands numbers and timed shots to small strict readers. Each refusal is a
 * UsageError that names the option at fault, so a caller gets a complete Options or none. Optional
 * fields stay empty unless given, and the checks at the end test that presence, not the value.
 */
#include "app/Options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {
namespace {

// from_chars takes no leading space or plus sign, and a minus only for signed types. So "-1" fails
// for --seed at the parse, and for --frames at the minimum.
template <class T>
T number(std::string_view option, std::string_view text, T min) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // ec covers text that is no number and a number too large for T. The end check catches
  // leftovers: in "12x" reading stops at the x, one short of the end.
  if (ec != std::errc() || end != text.data() + text.size() || value < min)
    throw UsageError(std::string(option) + " needs a whole number of at least " + std::to_string(min) + ", got \"" + std::string(text) + "\"");
  return value;
}

// Digits with at most one decimal point, else -1. Checked by hand, then read by strtod: not every
// standard library reads floating point with from_chars.
double plainDecimal(std::string_view text) {
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') ++points;
    else if (c >= '0' && c <= '9') ++digits;
    else return -1;
  }
  // "5." and ".5" pass, while "." has no digit and "1.2.3" has two points. The loop has already
  // turned away signs, so -1 cannot be mistaken for a number that was read.
  if (points > 1 || digits == 0) return -1;
  // The copy supplies the terminating null that strtod needs and a string_view does not promise. A
  // long enough row of digits comes back as infinity, which timedShot refuses.
  return std::strtod(std::string(text).c_str(), nullptr);
}

// "SECONDS:FILE", the seconds a plain decimal number of at least 0.
TimedShot timedShot(std::string_view option, std::string_view text) {
  // The first colon splits, so the file name may hold others: "2.5:a:b.png" gives 2.5 and
  // "a:b.png".
  const auto colon = text.find(':');
  double time = -1;
  // With no colon, or nothing on one side of it, time stays -1 and the single check below reports
  // it. Past that check the colon is therefore known to exist, and the last substr relies on it.
  if (colon != std::string_view::npos && colon > 0 && colon + 1 < text.size())
    time = plainDecimal(text.substr(0, colon));
  if (!(time >= 0) || !std::isfinite(time))
    throw UsageError(std::string(option) + " needs SECONDS:FILE with SECONDS of game time, got \"" + std::string(text) + "\"");
  return {time, std::string(text.substr(colon + 1))};
}

}  // namespace

// This text is separate from the parser's chain of comparisons, so an option added, renamed or
// given another default must be changed in both.
const char* usage() {
  return "usage: swarmclimb [options]\n"
         "  --data DIR            data folder (prefs, outbox, profile picture)\n"
         "  --headless            no window; fixed frame step of 1/60 s, as fast as the CPU allows\n"
         "  --frames N            stop after N frames\n"
         "  --levels N            stop after N level outcomes\n"
         "  --autoplay            the bot plays\n"
         "  --input FILE          replay recorded input (JSON Lines)\n"
         "  --record FILE         record the input of this run\n"
         "  --trace FILE          write the trace (JSON Lines)\n"
         "  --stats FILE          write engine counts and memory per level outcome (JSON Lines)\n"
         "  --seed N              seed of the random source (default 1)\n"
         "  --fixed-step          with a window: step by a fixed 1/60 s a frame, as headless runs\n"
         "                        do, whatever the display's rate (a slow one plays slowed down)\n"
         "  --screenshot FILE     save a PNG of the window after the last frame\n"
         "  --shot-at SECONDS:FILE save a PNG of the window once the game time reaches SECONDS\n"
         "                        (repeatable); the run steps by a fixed 1/60 s, as headless\n"
         "                        runs do, and ends after the last shot unless --frames or\n"
         "                        --levels is given\n"
         "  --social-profile FILE sandbox profile for the offline social SDK\n"
         "  --outbox              print the outbox as JSON Lines and exit\n"
         "  --dump SCENE          print a scene file's object tree and exit\n"
         "  --level FILE          play this scene file alone, again and again; nothing is saved\n"
         "  --overview            with --level and --screenshot: the whole wall from the start\n"
         "                        to the boss in one tall picture\n"
         "  --check-levels        the bot plays every level of the build list (or the --level\n"
         "                        given) headless, and again holding on without steering; prints\n"
         "                        a table, exit 1 if a level is unfit\n"

         "  --debug-keys          W wins and L loses the level at once (for testing the flow)\n";
}

// Repeating an option that takes a value keeps the last one, except --shot-at, which collects
// them. --help returns fresh defaults at once: what follows it is not read and the checks at the
// end are skipped, though a bad option before it still throws.
Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i onto the value, so the loop does not read it again as an option. A branch must call
    // this exactly once, as a second call would take the next argument too.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
      // An empty value would quietly mean the default (the data folder) or the current folder.
      if (!*argv[i + 1]) throw UsageError(std::string(arg) + " needs a value, not an empty one");
      return argv[++i];
    };
    if (arg == "--data") o.dataDir = value();
    else if (arg == "--headless") o.headless = true;
    else if (arg == "--frames") o.frames = number<long>(arg, value(), 0);
    else if (arg == "--levels") o.levels = number<int>(arg, value(), 1);
    else if (arg == "--autoplay") o.autoplay = true;
    else if (arg == "--input") o.inputFile = value();
    else if (arg == "--record") o.recordFile = value();
    else if (arg == "--trace") o.traceFile = value();
    else if (arg == "--stats") o.statsFile = value();
    else if (arg == "--fixed-step") o.fixedStep = true;
    else if (arg == "--seed") o.seed = number<std::uint64_t>(arg, value(), 0);
    else if (arg == "--screenshot") o.screenshotFile = value();
    else if (arg == "--shot-at") o.shots.push_back(timedShot(arg, value()));
    else if (arg == "--social-profile") o.socialProfile = value();
    else if (arg == "--outbox") o.printOutbox = true;
    else if (arg == "--dump") o.dumpScene = value();
    else if (arg == "--level") o.levelFile = value();
    else if (arg == "--overview") o.overview = true;
    else if (arg == "--check-levels") o.checkLevels = true;
    else if (arg == "--debug-keys") o.debugKeys = true;
    else if (arg == "--help" || arg == "-h") return Options{.help = true};
    else throw UsageError("unknown option \"" + std::string(arg) + "\"");
  }
  // --overview requires --screenshot further down, so this also keeps --overview from running
  // headless.
  if ((o.screenshotFile || !o.shots.empty()) && o.headless)
    throw UsageError(std::string(o.screenshotFile ? "--screenshot" : "--shot-at") + " needs the window; drop --headless");
  if (o.inputFile && o.autoplay) throw UsageError("--input and --autoplay both drive the game; choose one");
  if (o.overview && !(o.levelFile && o.screenshotFile)) throw UsageError("--overview needs --level FILE and --screenshot FILE");
  // frames and levels are optionals tested for being given, so even --frames 0 is refused here.
  if (o.checkLevels && (o.autoplay || o.inputFile || o.screenshotFile || !o.shots.empty() || o.frames || o.levels || o.traceFile))
    throw UsageError("--check-levels plays the levels itself; it takes only --level, --data and --seed");
  std::error_code ec;
  // With an error_code the test does not throw: a path that does not exist counts as no folder and
  // passes this check.
  if (o.inputFile && std::filesystem::is_directory(*o.inputFile, ec))
    throw UsageError("--input needs a recorded input file; " + *o.inputFile + " is a folder");
  return o;
}

}  // namespace app
