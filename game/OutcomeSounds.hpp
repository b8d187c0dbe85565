#pragma once
// The jingles that answer the end of a level: "win" when the pass screen is shown, "lose" when
// the fail screen is. They listen to the outcome like the trace and the progress line do, so
// one outcome gives one jingle, whichever code showed the screen.
#include "engine/core/Listeners.hpp"

class LevelOutcomes;

// Plays the jingle of every outcome `outcomes` tells from now on; the id undoes it.
engine::ListenerId playOutcomeSounds(LevelOutcomes& outcomes);
