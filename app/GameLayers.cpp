#include "app/GameLayers.hpp"

namespace app {

bool loadGameLayers(const std::filesystem::path& assets, engine::CollisionLayers& layers) {
  const auto file = assets / "physics.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec) return true;
  return layers.load(file.string());  // one it cannot look at is reported by the load
}

}  // namespace app
