/*
 * Turns a Failure into output and an exit status; an empty message prints no line of its own.
 */
#include "app/Failure.hpp"

#include "app/Options.hpp"

#include <ostream>

namespace app {

int report(const Failure& failure, std::ostream& err) {
  if (*failure.what()) err << "swarmclimb: " << failure.what() << '\n';
  if (dynamic_cast<const UsageError*>(&failure)) err << usage();
  return failure.status();
}

}  // namespace app
