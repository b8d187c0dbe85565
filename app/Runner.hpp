#pragma once
#include "app/Options.hpp"

namespace app {

// Runs the program on the desktop; returns its exit status (0 done, 1 run-time failure, 2 usage error).
int run(const Options& options);

}  // namespace app
