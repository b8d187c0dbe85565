#pragma once
// The canvas, text, image, button and renderer components by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.

namespace engine {

void registerUiComponents();

}  // namespace engine
