#include "engine/ui/Renderer.hpp"

#include "engine/ui/Drawables.hpp"

namespace engine {

void Renderer::fields(FieldVisitor& v) {
  static const std::initializer_list<const char*> kMeshes = {"box", "sphere", "capsule", "cylinder", "quad"};
  v.field("mesh", mesh, kMeshes);
  v.field("color", material.color);
}

void Renderer::onEnable() {
  if (auto* lists = Drawables::of(world())) lists->add(*this);
}
void Renderer::onDisable() {
  if (drawables_) drawables_->remove(*this);
}
// A destroyed object's renderer may have missed onDisable (its object was already going).
void Renderer::onDestroy() {
  if (drawables_) drawables_->remove(*this);
}

}  // namespace engine
