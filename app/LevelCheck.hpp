#pragma once
// --check-levels: proves every level of the build list (or the one --level names). Each is
// played headless twice, by the bot and by a player who holds on without steering, and one line
// of the table says how it went. A level is fit when the bot wins it, holding on loses it, and
// the bot's game lasts 30 to 60 s.
#include "app/Options.hpp"

#include <iosfwd>

namespace app {

inline constexpr double kShortestLevel = 30, kLongestLevel = 60;  // seconds

// Prints the table; 0 when every level is fit, 1 when one is not or could not be played.
int checkLevels(const Options& options, std::ostream& out);

}  // namespace app
