/*
 * Maps component type names to factories, so that loaders can make components from text. A type
 * must be added before it is asked for, and adding a name again replaces its factory.
 */
#pragma once
// Component types by name, for scene and prefab files.
#include "engine/core/Component.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry {
public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& global();

  template <class T>
  void add() {
    add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
  std::unique_ptr<Component> create(std::string_view name) const;
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

private:
  // std::less<> lets find take a string_view directly.
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
