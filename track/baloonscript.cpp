#include "track/baloonscript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

void baloonscript::fields(engine::FieldVisitor& v) {
  v.field("flighttime", flighttime);
  v.field("speed", speed);
  v.field("vanish", vanish);
}

void baloonscript::start() { vanish = gameObject().getComponentInChildren<engine::Label>(); }

void baloonscript::update() {
  if (!(t <= flighttime)) {
    world().destroy(gameObject());
    return;
  }
  const float step = engine::Time::deltaTime();
  t += step;
  transform().setPosition(transform().position() + glm::vec3(0, 0, 1) * speed * step);
  if (engine::Label* label = vanish.get()) {
    // The last frame may dip just below 0; a zero flight time fades out at once.
    label->color.a = flighttime > 0 ? 1 - t / flighttime : 0.0f;
  }
}
