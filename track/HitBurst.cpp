/*
 * Creates a burst object, gives it a ring of child pieces on start, then places and sizes them on
 * each update from the elapsed time alone. Once that time reaches the lifetime, the burst destroys
 * its own object.
 */
#include "track/HitBurst.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Renderer.hpp"

#include <cmath>

namespace {

// Out from the centre in the picture's plane, every other piece tipped up or down a little.
glm::vec3 direction(int i) {
  const float a = 6.2831853f * static_cast<float>(i) / HitBurst::kPieces;
  return {std::cos(a), std::sin(a), i % 2 ? -0.3f : 0.3f};
}

}  // namespace

HitBurst& HitBurst::at(engine::World& world, glm::vec3 position, engine::Color color, float scale) {
  engine::GameObject& go = world.createObject("Hit Burst");
  go.transform().setPosition(position);
  go.transform().setLocalScale(glm::vec3(scale));
  HitBurst& burst = go.addComponent<HitBurst>();
  // The pieces take this colour in start(), so start() must not run before this assignment.
  burst.color = color;
  return burst;
}

void HitBurst::fields(engine::FieldVisitor& v) {
  v.field("life", life);
  v.field("reach", reach);
  v.field("piece", piece);
  v.field("color", color);
}

void HitBurst::start() {
  for (int i = 0; i < kPieces; ++i) {
    engine::GameObject& part = world().createObject("Piece", &transform());
    auto& r = part.addComponent<engine::Renderer>();
    r.mesh = engine::Mesh::Box;
    r.material.color = color;
    part.transform().setLocalScale(glm::vec3(piece));
  }
}

void HitBurst::update() {
  t += engine::Time::deltaTime();
  // Tested before the division, so a life of 0 ends here and f stays below 1.
  if (t >= life) {
    world().destroy(gameObject());
    return;
  }
  const float f = t / life;
  // Halfway through, f is 0.5 and the default reach gives 1.2 * 0.75 = 0.9.
  const float out = reach * (1 - (1 - f) * (1 - f));  // fast out, slowing
  int i = 0;
  for (engine::Transform* part : transform().children()) {
    part->setLocalPosition(direction(i++) * out);
    part->setLocalScale(glm::vec3(piece * (1 - f)));
  }
}
