#include "track/OffsetFolloer.hpp"

void OffsetFolloer::fields(engine::FieldVisitor& v) {
  v.field("following", following);
  v.field("followscale", followscale);
}

void OffsetFolloer::start() {
  if (const engine::Transform* target = following.get()) {
    targetStart = target->position();
    offset = targetStart - transform().position();
  }
}

void OffsetFolloer::update() {
  // The unfollowed share of the target's movement is taken back out; with a scale of 1 that
  // share is exactly zero, so the plain follow stays exact.
  if (const engine::Transform* target = following.get()) {
    const glm::vec3 moved = target->position() - targetStart;
    transform().setPosition(target->position() - offset - (glm::vec3(1.0f) - followscale) * moved);
  }
}
