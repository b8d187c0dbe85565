#pragma once
// The game's collision layers, from the asset folder's physics.json.
#include "engine/physics/CollisionLayers.hpp"

#include <filesystem>

namespace app {

// False (logged, layers unchanged) when the folder's layer file is missing or broken.
bool loadGameLayers(const std::filesystem::path& assets, engine::CollisionLayers& layers);

}  // namespace app
