#pragma once
// Colours a set of images when it wakes, so that a screen prefab shared by several scenes takes
// each scene's own colour: the scene sets the tint's colour and the prefab lists the images.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

#include <vector>

namespace engine {

class Tint final : public Component {
  SWARM_COMPONENT(Tint)

  Color color{1, 1, 1, 1};
  std::vector<Ref<Image>> images;

  void fields(FieldVisitor& v) override;
  void awake() override;
};

}  // namespace engine
