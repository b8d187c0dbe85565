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
  const int status = app::run(options);
  // Printed lines (--outbox, --dump, the per-level lines) that did not all get out are no success.
  std::cout.flush();
  if (status == 0 && !std::cout) return app::report(app::Failure("writing to standard output failed"), std::cerr);
  return status;
}
