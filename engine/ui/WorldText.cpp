#include "engine/ui/WorldText.hpp"

#include "engine/ui/Drawables.hpp"

namespace engine {

void WorldText::fields(FieldVisitor& v) {
  Label::fields(v);
  v.field("height", height);
  v.field("yields", yields);
}

void WorldText::onEnable() {
  if (auto* lists = Drawables::of(world())) lists->add(*this);
}
void WorldText::onDisable() {
  if (auto* lists = Drawables::of(world())) lists->remove(*this);
}
void WorldText::onDestroy() {
  if (auto* lists = Drawables::of(world())) lists->remove(*this);
}

}  // namespace engine
