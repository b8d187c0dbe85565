#include "app/Options.hpp"
#include "app/Runner.hpp"

#include <iostream>

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::parseOptions(argc, argv);
  } catch (const app::UsageError& e) {
    if (*e.what()) std::cerr << "swarmclimb: " << e.what() << '\n';
    std::cerr << app::usage();
    return *e.what() ? 2 : 0;
  }
  return app::run(options);
}
