/*
 * Plays each level twice through a headless Session, once with a steering bot and once with one
 * that only holds on, and judges the pair. play runs one game and returns either its figures or
 * the reason there are none; checkLevels picks the scenes, turns both results into a list of
 * faults and prints a row. A level with no faults is fit, and a single unfit level makes the whole
 * check return 1.
 */
#include "app/LevelCheck.hpp"

#include "app/AssetFolder.hpp"
#include "app/LevelFigures.hpp"
#include "app/Session.hpp"
#include "engine/assets/LoadError.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "platform/log/Log.hpp"

#include <fmt/format.h>

#include <memory>
#include <ostream>

namespace app {
namespace {

// A level either side of this much game time has gone wrong (a crowd that hangs on the wall).
constexpr long kMostFrames = 60L * 180;

struct Played {
  std::optional<LevelFigures> figures;  // none when the run failed or never ended
  std::string failure;
};

// The first error line of a game, which says why a level could not be played; the console is
// kept quiet meanwhile, since the games' own lines would bury the table.
class FirstError final : public platform::log::Sink {
public:
  // Keeps the first error that has any text; later ones are dropped.
  void write(platform::log::Level level, std::string_view text) override {
    if (level == platform::log::Level::Error && line.empty()) line = text;
  }
  std::string line;
};

// Builds its options from scratch, taking just the data folder and seed from the caller's, so both
// games of a level get the same seed setting.
Played play(const Options& base, const std::string& scene, bool steers) {
  Options o;
  o.headless = true;
  o.quiet = true;
  o.autoplay = true;
  o.botSteers = steers;
  o.levels = 1;
  o.frames = kMostFrames;
  o.levelFile = scene;
  o.dataDir = base.dataDir;
  o.seed = base.seed;
  auto errors = std::make_shared<FirstError>();
  // The sink goes in before the session exists and comes out after finish(), so an error from
  // starting, playing or closing can explain a failure.
  platform::log::addSink(errors);
  platform::log::setConsole(false);
  Session session(o);
  if (session.start())
    while (session.frame()) {
    }
  const int status = session.finish();
  platform::log::setConsole(true);
  platform::log::removeSink(errors);
  if (status != 0) return {std::nullopt, "could not be played" + (errors->line.empty() ? "" : ": " + errors->line)};
  const auto& levels = session.levels();
  // Status 0 but no outcome: the limit of 10800 frames, at 60 a second, is reported as 180 s.
  if (levels.empty()) return {std::nullopt, fmt::format("no outcome after {} s", kMostFrames / 60)};
  return {levels.front(), {}};
}

std::string orDash(const std::optional<int>& n, bool sign = false) {
  if (!n) return "-";
  return sign ? fmt::format("{:+d}", *n) : std::to_string(*n);
}

}  // namespace

int checkLevels(const Options& options, std::ostream& out) {
  std::vector<std::string> scenes;
  if (options.levelFile) {
    scenes.push_back(*options.levelFile);
  } else {
    try {
      const auto list = engine::loadBuildList(assetFolder());
      // The first build list entry is not treated as a level and is skipped; an empty list is left
      // alone, since begin() + 1 would run past its end.
      scenes.assign(list.begin() + (list.empty() ? 0 : 1), list.end());
    } catch (const engine::LoadError& e) {
      out << "swarmclimb: " << e.what() << '\n';
      return 1;
    }
  }
  if (scenes.empty()) {
    out << "swarmclimb: the build list has no level scenes\n";
    return 1;
  }

  out << fmt::format("{:<5} {:<24} {:<5} {:>6} {:>6} {:>7} {:>5} {:<11} {}\n", "level", "scene", "bot", "at top", "margin",
                     "time", "peak", "no steering", "verdict");
  int unfit = 0;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const Played bot = play(options, scenes[i], true);
    const Played hold = play(options, scenes[i], false);

    std::vector<std::string> faults;
    if (!bot.figures) faults.push_back("bot: " + bot.failure);
    else if (!bot.figures->won) faults.push_back("the bot loses");
    if (bot.figures && (bot.figures->seconds < kShortestLevel || bot.figures->seconds > kLongestLevel))
      faults.push_back(fmt::format("{:.1f} s is outside {:.0f}-{:.0f} s", bot.figures->seconds, kShortestLevel, kLongestLevel));
    if (!hold.figures) faults.push_back("no steering: " + hold.failure);
    else if (hold.figures->won) faults.push_back("won without steering");
    // A level with several faults still counts once.
    if (!faults.empty()) ++unfit;

    std::optional<int> margin;
    // With 40 climbers at the top and a boss that takes 25, the margin is +15; without both
    // numbers the column shows a dash.
    if (bot.figures && bot.figures->atTop && bot.figures->bossTakes) margin = *bot.figures->atTop - *bot.figures->bossTakes;
    std::string verdict = faults.empty() ? "ok" : faults.front();
    for (std::size_t f = 1; f < faults.size(); ++f) verdict += "; " + faults[f];
    out << fmt::format("{:<5} {:<24} {:<5} {:>6} {:>6} {:>7} {:>5} {:<11} {}\n", i + 1, scenes[i],
                       bot.figures ? (bot.figures->won ? "won" : "lost") : "-",
                       orDash(bot.figures ? bot.figures->atTop : std::nullopt), orDash(margin, true),
                       bot.figures ? fmt::format("{:.1f} s", bot.figures->seconds) : "-",
                       bot.figures ? std::to_string(bot.figures->peakCrowd) : "-",
                       hold.figures ? (hold.figures->won ? "won" : "lost") : "-", verdict)
        << std::flush;
  }
  out << fmt::format("{} of {} levels fit\n", scenes.size() - static_cast<std::size_t>(unfit), scenes.size());
  return unfit ? 1 : 0;
}

}  // namespace app
