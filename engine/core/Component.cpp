#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <set>
#include <string>

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on)
    onEnable();
  else
    onDisable();
}

bool Component::callMethod(std::string_view name) {
  MethodVisitor call(name);
  methods(call);
  if (call.found()) return true;
  static std::set<std::string> warned;
  std::string key = std::string(typeName()) + "." + std::string(name);
  if (warned.insert(key).second)
    platform::log::warning("{}: no method \"{}\" on {}", owner_->path(), name, typeName());
  return false;
}

bool Component::hasMethod(std::string_view name) {
  MethodVisitor list;
  methods(list);
  for (auto& n : list.names())
    if (n == name) return true;
  return false;
}

}  // namespace engine
