/*
 * Turns sampled pointer frames into button clicks. install subscribes onInput to the input system;
 * a press stores the top button under the pointer in pressed_, later frames refresh that button's
 * own pressed_ flag, and a release clicks it if the pointer is still over it. Buttons are held as
 * Refs and tested before use, since one may be gone by the next frame.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {
namespace {

// Draw order: canvas order first, then depth-first hierarchy order (later is on top).
std::vector<int> drawKey(const Button& b) {
  // Built from the button up to its root, then the canvas order, then reversed: order 2, root 0,
  // child 3 gives {2, 0, 3}. Vectors compare element by element and a prefix counts as less, so a
  // child beats its parent.
  std::vector<int> path;
  for (const Transform* t = &b.transform(); t; t = t->parent()) {
    int index = 0;
    if (const Transform* p = t->parent()) {
      auto& siblings = p->children();
      index = static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin());
    } else {
      auto roots = b.world().roots();
      index = static_cast<int>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin());
    }
    path.push_back(index);
  }
  auto* rt = b.getComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  path.push_back(canvas ? canvas->sortOrder : 0);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
  if (auto* existing = world.system<UiSystem>()) return *existing;
  Input& input = Input::install(world);
  UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world, input));
  // The listener captures the system by reference, so the system must live as long as the listener
  // can be called.
  input.addSampleListener([&ui](const InputFrame& frame) { ui.onInput(frame); });
  return ui;
}

void UiSystem::add(Button& button) { buttons_.emplace_back(button); }

Button* UiSystem::topButtonAt(glm::vec2 p) const {
  Button* top = nullptr;
  std::vector<int> topKey;
  for (auto& ref : buttons_) {
    Button* b = ref.get();
    if (!b || !b->clickable() || !b->hit(p)) continue;
    auto key = drawKey(*b);
    if (!top || key > topKey) {
      top = b;
      topKey = std::move(key);
    }
  }
  return top;
}

bool UiSystem::panelAt(glm::vec2 p) const {
  for (GameObject* root : world_.roots())
    for (const Image* image : root->getComponentsInChildren<Image>())
      if (image->blocksPointer && image->isActiveAndEnabled() && image->filledRect().contains(p)) return true;
  return false;
}

void UiSystem::onInput(const InputFrame& frame) {
  std::erase_if(buttons_, [](const Ref<Button>& b) { return !b; });
  // Held at the end of a frame with a release in it: the release ended the previous press
  // before this frame's press began, so it clicks (or not) first, where that press last was.
  const bool releaseFirst = frame.up && frame.held;
  // This must come before the press below, which replaces pressed_.
  if (releaseFirst) release(lastHeld_);
  if (frame.down) {
    // A press still pending here got no release, so it is dropped without a click.
    if (Button* old = pressed_.get()) old->pressed_ = false;
    pressed_ = topButtonAt(frame.position);
    if (pressed_ || panelAt(frame.position)) input_.claimPress();
  }
  Button* b = pressed_.get();
  if (!b) return;
  lastHeld_ = frame.position;
  // Sliding off clears the flag but not the system's pressed_, so sliding back on sets it again.
  b->pressed_ = frame.held && b->clickable() && b->hit(frame.position);
  // A tap that goes down and up within one frame was picked above and clicks here.
  if (frame.up && !releaseFirst) release(frame.position);
}

void UiSystem::release(glm::vec2 position) {
  Button* b = pressed_.get();
  // Cleared before the handlers run, so the press is over whatever they do.
  pressed_ = nullptr;
  if (!b) return;
  b->pressed_ = false;
  if (!b->clickable() || !b->hit(position)) return;
  if (!b->clickSound.empty()) AudioSystem::play(b->clickSound);
  b->onClick.invoke();
}

}  // namespace engine
