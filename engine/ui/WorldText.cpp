/*
 * Adds height and yielding to the label fields and joins or leaves the world's Drawables as it is
 * enabled or disabled.
 */
#include "engine/ui/WorldText.hpp"

#include "engine/ui/Drawables.hpp"

namespace engine {

void WorldText::fields(FieldVisitor& v) {
  Label::fields(v);
  v.field("height", height);
  v.field("yields", yields);
}

void WorldText::onEnable() { Drawables::enlist(*this); }
void WorldText::onDisable() { Drawables::delist(*this); }
// Harmless after onDisable: delisting an absent label changes nothing.
void WorldText::onDestroy() { Drawables::delist(*this); }

}  // namespace engine
