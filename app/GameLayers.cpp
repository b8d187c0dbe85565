#include "app/GameLayers.hpp"

namespace app {

bool loadGameLayers(const std::filesystem::path& assets, engine::CollisionLayers& layers) {
  // Without the file, as with a broken one, the crowd would collide with itself.
  return layers.load((assets / "physics.json").string());
}

}  // namespace app
