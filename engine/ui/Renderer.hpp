#pragma once
// Draws a unit-sized primitive mesh at its object's pose and scale, in its material.
// A body of several meshes has one renderer per part.
#include "engine/core/Component.hpp"
#include "engine/ui/Material.hpp"

namespace engine {

class Drawables;

enum class Mesh { Box, Sphere, Capsule, Cylinder, Quad };

class Renderer final : public Component {
  SWARM_COMPONENT(Renderer)

  Mesh mesh = Mesh::Box;
  Material material;

  void fields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class Drawables;
  Drawables* drawables_ = nullptr;  // the lists this renderer is in, while it is
  std::size_t drawSlot_ = 0;
};

}  // namespace engine
