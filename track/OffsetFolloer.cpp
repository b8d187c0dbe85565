#include "track/OffsetFolloer.hpp"

void OffsetFolloer::fields(engine::FieldVisitor& v) { v.field("following", following); }

void OffsetFolloer::start() {
  if (const engine::Transform* target = following.get()) offset = target->position() - transform().position();
}

void OffsetFolloer::update() {
  if (const engine::Transform* target = following.get()) transform().setPosition(target->position() - offset);
}
