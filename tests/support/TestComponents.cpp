/*
 * Registers the test components and holds the one journal all Recorders share, which keeps its
 * entries until a test clears it.
 */
#include "tests/support/TestComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"

namespace test {

std::vector<std::string>& Recorder::journal() {
  static std::vector<std::string> j;
  return j;
}

void registerTestComponents() {
  auto& r = engine::ComponentRegistry::global();
  r.add<Recorder>();
  r.add<Everything>();
}

}  // namespace test
