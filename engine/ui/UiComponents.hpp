#pragma once
// Makes the UI components known to scene files by type name.
namespace engine {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
