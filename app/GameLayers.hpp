#pragma once
// The game's collision layers, from the asset folder's physics.json.
#include "engine/physics/CollisionLayers.hpp"

#include <filesystem>

namespace app {

// Every pair collides when the folder has no layer file; false (logged, layers unchanged) when
// its file is broken.
bool loadGameLayers(const std::filesystem::path& assets, engine::CollisionLayers& layers);

}  // namespace app
