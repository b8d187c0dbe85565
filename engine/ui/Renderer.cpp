#include "engine/ui/Renderer.hpp"

namespace engine {

void Renderer::fields(FieldVisitor& v) {
  static const std::initializer_list<const char*> kMeshes = {"box", "sphere", "capsule", "cylinder", "quad"};
  v.field("mesh", mesh, kMeshes);
  v.field("color", material.color);
}

}  // namespace engine
