#pragma once
// The camera component by type name, for the data files.
// Only this folder's types: app::registerComponents calls every folder's. Safe to call twice.

namespace engine {

void registerRenderComponents();

}  // namespace engine
