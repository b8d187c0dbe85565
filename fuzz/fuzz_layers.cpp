// Physics layer files (assets/physics.json): taken or refused with one line, never a crash;
// a taken file names only valid layers and its matrix is symmetric.
#include "engine/physics/CollisionLayers.hpp"
#include "platform/log/Log.hpp"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (platform::log::setConsole(false), true);
  (void)quiet;
  engine::CollisionLayers layers;
  if (!layers.parse(std::string_view(reinterpret_cast<const char*>(data), size), "physics.json")) return 0;
  for (int a = 0; a < engine::CollisionLayers::kCount; ++a)
    for (int b = 0; b < engine::CollisionLayers::kCount; ++b)
      if (layers.collides(a, b) != layers.collides(b, a)) std::abort();
  return 0;
}
