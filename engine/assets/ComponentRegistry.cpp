/*
 * Creates the shared registry on first use and makes components by name; an unknown name gives
 * null.
 */
#include "engine/assets/ComponentRegistry.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine
