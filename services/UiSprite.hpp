#pragma once
// A platform sprite (a rectangle of a texture) as the UI's drawable sprite.
#include "engine/ui/Sprite.hpp"
#include "platform/files/Sprite.hpp"

#include <memory>

namespace services {

// Copies the sprite's rectangle of pixels, with its pivot and pixels per unit.
std::shared_ptr<const engine::Sprite> toUiSprite(const platform::files::Sprite& sprite);

}  // namespace services
