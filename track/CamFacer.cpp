#include "track/CamFacer.hpp"

#include "engine/render/Camera.hpp"

#include <string>

void CamFacer::fields(engine::FieldVisitor& v) { v.field("powerlevel", powerlevel); }

void CamFacer::start() {
  if (auto* main = engine::Camera::main()) cam = main->transform();
}

void CamFacer::update() {
  if (const engine::Transform* c = cam.get()) transform().setRotation(c->rotation());
}

void CamFacer::number(int num) {
  if (engine::Label* label = powerlevel.get()) label->text = std::to_string(num);
}
