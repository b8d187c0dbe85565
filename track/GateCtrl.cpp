#include "track/GateCtrl.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/GameManager.hpp"
#include "platform/log/Log.hpp"
#include "track/baloonscript.hpp"

#include <algorithm>
#include <cmath>
#include <climits>
#include <string>

namespace {

// Truncation toward zero that stays defined for values no int holds (a huge factor times a
// big crowd); the roster caps what it actually spawns.
int truncated(float x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

}  // namespace

void GateCtrl::fields(engine::FieldVisitor& v) {
  v.field("gate", gate);
  v.field("additive", additive);
  v.field("gatevalue", gatevalue);
  v.field("passed", passed);
  v.field("increasemat", increasemat.color);
  v.field("decreasemat", decreasemat.color);
  v.field("pairedgates", pairedgates);
  v.field("gatedetails", gatedetails);
}

void GateCtrl::start() {
  const float v = gatevalue;
  const engine::Material* panel = nullptr;
  std::string text;
  const engine::Color* color = nullptr;
  if (additive) {
    panel = v >= 0 ? &increasemat : &decreasemat;
    text = (v >= 0 ? "+" : "-") + std::to_string(truncated(std::fabs(v)));
    color = v >= 0 ? &kGrowColor : &kShrinkColor;
  } else if (v >= 1) {
    panel = &increasemat;
    text = "X" + std::to_string(truncated(v));
    color = &kGrowColor;
  } else if (v >= 0) {
    panel = &decreasemat;  // the label is the scene's own
  }
  if (engine::Transform* g = gate.get(); g && panel)
    if (auto* r = g->gameObject().getComponent<engine::Renderer>()) r->material = *panel;
  if (engine::Label* label = gatedetails.get(); label && color) {
    label->text = text;
    label->color = *color;
  }
}

long long GateCtrl::change(int crowd) const {
  const float v = gatevalue;
  const float n = static_cast<float>(crowd);
  if (additive) return v >= 0 ? truncated(v) : -static_cast<long long>(truncated(-v));
  if (v >= 1) return truncated((v - 1) * n);
  if (v >= 0) return -static_cast<long long>(truncated((1 - v) * n));
  return 0;  // a negative factor has no meaning for a crowd: the gate only vanishes
}

void GateCtrl::onTriggerEnter(engine::Collider& other) {
  if (passed) return;  // several bodies in one step: only the first one counts
  changeCrowd(other);
  passed = true;
  gameObject().setActive(false);
  launchLabel();
  for (auto& paired : pairedgates)
    if (GateCtrl* g = paired.get()) {
      g->passed = true;
      g->gameObject().setActive(false);
    }
}

void GateCtrl::changeCrowd(const engine::Collider& other) {
  GameManager* gm = GameManager::live();
  if (!gm) return;
  if (additive && gatevalue >= 0)
    platform::log::info("addition called by {} because I was triggered by {}", gameObject().name, other.gameObject().name);
  const long long delta = change(static_cast<int>(gm->playercrowd.size()));
  engine::AudioSystem::play(delta < 0 ? "gate_loss" : "gate_gain");
  if (delta > 0) gm->addtoplayer(static_cast<int>(delta));
  if (delta < 0) gm->removefromplayer(static_cast<int>(std::min<long long>(-delta, INT_MAX)), false);
}

// A top-level copy of the label holder, so it shows although the gate itself is now inactive.
void GateCtrl::launchLabel() {
  engine::Label* label = gatedetails.get();
  if (!label) return;
  engine::Transform* holder = label->transform().parent();
  if (!holder) holder = &label->transform();
  engine::GameObject& flying = engine::instantiate(holder->gameObject(), holder->position(), holder->rotation());
  flying.addComponent<baloonscript>();
  // It rises through the crowd's count: on the screen it steps up out of the count's way.
  for (engine::WorldText* text : flying.getComponentsInChildren<engine::WorldText>(true)) text->yields = true;
}
