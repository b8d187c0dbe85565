#include "app/Options.hpp"
#include "app/Runner.hpp"

#include <iostream>

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::parseOptions(argc, argv);
  } catch (const app::Failure& failure) {
    return app::report(failure, std::cerr);
  }
  if (options.help) {
    std::cerr << app::usage();
    return 0;
  }
  return app::run(options);
}
