/*
 * Looks the camera up once in start() and copies its rotation on each update, doing nothing while
 * the camera or label is absent.
 */
#include "track/CamFacer.hpp"

#include "game/MainCamera.hpp"

#include <string>

void CamFacer::fields(engine::FieldVisitor& v) { v.field("powerlevel", powerlevel); }

void CamFacer::start() { cam = mainCamera(world()); }

void CamFacer::update() {
  if (const engine::Transform* c = cam.get()) transform().setRotation(c->rotation());
}

void CamFacer::number(int num) {
  if (engine::Label* label = powerlevel.get()) label->text = std::to_string(num);
}
