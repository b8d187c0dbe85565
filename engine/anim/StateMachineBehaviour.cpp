/*
 * Keeps one sorted map from type name to factory, created on first use, so registration also works
 * during static initialisation. Registering a name again replaces its factory. The views from
 * registeredTypes point at the map's keys, which nothing here erases.
 */
#include "engine/anim/StateMachineBehaviour.hpp"

#include <map>
#include <string>

namespace engine {
namespace {
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& registry() {
  static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> types;
  return types;
}
}  // namespace

void StateMachineBehaviour::registerFactory(std::string_view typeName, Factory factory) {
  registry()[std::string(typeName)] = factory;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::create(std::string_view typeName) {
  auto it = registry().find(typeName);
  return it == registry().end() ? nullptr : it->second();
}

std::vector<std::string_view> StateMachineBehaviour::registeredTypes() {
  std::vector<std::string_view> names;
  for (auto& [name, factory] : registry()) names.push_back(name);
  return names;
}

}  // namespace engine
