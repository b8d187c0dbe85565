#include "engine/input/Input.hpp"

#include "engine/core/World.hpp"

namespace engine {

Input& Input::install(World& world, std::unique_ptr<InputSource> source) {
  Input* input = world.system<Input>();
  if (!input) input = &world.addSystem(std::make_unique<Input>());
  if (source) input->setSource(std::move(source));
  return *input;
}

bool Input::record(const std::filesystem::path& file, std::string& error) {
  recorder_ = InputRecorder::open(file, error);
  return recorder_ != nullptr;
}

void Input::beforeUpdate() {
  const int index = World::current().clock().frameCount;
  frame_ = source_ ? source_->next(index) : frame_.carried();
  if (recorder_) recorder_->write(index, frame_);
  claimed_ = false;
  sampled_.notify(frame_);
  hideClaimedPress();
}

// One frame can end one press and begin the next (held at the end: the release came first) or
// hold a whole tap (not held: the press came first); each edge goes with its own press.
void Input::hideClaimedPress() {
  game_ = frame_;
  const bool releaseEndsOld = frame_.up && (frame_.held || !frame_.down);
  if (releaseEndsOld && ownedByUi_) game_.up = false;
  if (releaseEndsOld) ownedByUi_ = false;
  if (frame_.down) ownedByUi_ = claimed_;
  if (ownedByUi_) {
    game_.down = game_.held = false;
    if (!releaseEndsOld) game_.up = false;  // the tap's own release
  }
  if (frame_.down && !frame_.held) ownedByUi_ = false;  // a tap inside the frame is over
}

const InputFrame& Input::current() {
  static const InputFrame none;
  if (!World::hasCurrent()) return none;
  const Input* input = World::current().system<Input>();
  return input ? input->game_ : none;
}

bool Input::pointerDown() { return current().down; }
bool Input::pointerHeld() { return current().held; }
bool Input::pointerUp() { return current().up; }
glm::vec2 Input::pointerPosition() { return current().position; }
int Input::screenWidth() { return current().width; }
int Input::screenHeight() { return current().height; }
bool Input::keyDown(Key key) { return current().keyDown(key); }
bool Input::focusLost() { return current().focusLost; }

}  // namespace engine
