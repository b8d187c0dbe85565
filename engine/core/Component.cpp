#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "platform/log/Log.hpp"

#include <set>
#include <string>

namespace engine {

FieldLayout::FieldLayout(Component& sample, std::size_t size) {
  struct Recorder final : FieldVisitor {
    FieldLayout& layout;
    const char* base;
    std::size_t size;
    Recorder(FieldLayout& l, const char* b, std::size_t s) : layout(l), base(b), size(s) {}
    void visit(const FieldDesc& f) override {
      const auto* at = static_cast<const char*>(f.value);
      if (at < base || at >= base + size) layout.byOffset = false;
      FieldDesc d = f;
      d.value = reinterpret_cast<void*>(at - base);
      d.enumNames = nullptr;  // only valid during the visit
      layout.fields.push_back(d);
    }
  } recorder(*this, reinterpret_cast<const char*>(&sample), size);
  sample.fields(recorder);
}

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
