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
  for (auto& listener : listeners_) listener(frame_);
}

const InputFrame& Input::current() {
  static const InputFrame none;
  if (!World::hasCurrent()) return none;
  const Input* input = World::current().system<Input>();
  return input ? input->frame_ : none;
}

bool Input::pointerDown() { return current().down; }
bool Input::pointerHeld() { return current().held; }
bool Input::pointerUp() { return current().up; }
glm::vec2 Input::pointerPosition() { return current().position; }
int Input::screenWidth() { return current().width; }
int Input::screenHeight() { return current().height; }
bool Input::keyDown(Key key) { return current().keyDown(key); }

}  // namespace engine
