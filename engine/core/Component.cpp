/*
 * Reaches the transform and world through the owning object, switches components on and off, and
 * calls methods by name through a visitor passed to methods().
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <string>

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new flag is kept even when no callback runs; only a live, awoken component in an active
  // hierarchy is told.
  if (destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on)
    onEnable();
  else
    onDisable();
}

bool Component::callMethod(std::string_view name, const MethodArgument& argument) {
  // The visitor makes the call while methods() lists the names, then tells an unknown name from a
  // wrong argument.
  MethodVisitor call(name, argument);
  methods(call);
  if (call.matched()) return true;
  if (!world().firstReport("method|" + std::string(typeName()) + "." + std::string(name))) return false;
  if (!call.found())
    platform::log::warning("{}: no method \"{}\" on {}", owner_->path(), name, typeName());
  else
    platform::log::warning("{}: {}.{} does not take {}", owner_->path(), typeName(), name,
                           paramKindName(static_cast<ParamKind>(argument.index())));
  return false;
}

// Only lists signatures; nothing is called.
std::optional<MethodSignature> Component::findMethod(std::string_view name) {
  MethodVisitor list;
  methods(list);
  for (auto& m : list.signatures())
    if (m.name == name) return m;
  return std::nullopt;
}

}  // namespace engine
