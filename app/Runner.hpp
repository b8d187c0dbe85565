#pragma once
#include "app/Options.hpp"
#include "app/RunMonitor.hpp"

#include <vector>

namespace app {

// Runs the program; returns its exit status (0 done, 1 run-time failure, 2 usage error).
// `levels`, if given, receives the figures of every level outcome of the run.
int run(const Options& options, std::vector<LevelFigures>* levels = nullptr);

}  // namespace app
