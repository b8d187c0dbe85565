/*
 * Puts Camera, the one type registered here, into the global ComponentRegistry.
 */
#include "engine/render/Registration.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void registerRenderComponents() { ComponentRegistry::global().add<Camera>(); }

}  // namespace engine
