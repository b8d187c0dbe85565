#include "flow/MuteToggle.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"

void MuteToggle::fields(engine::FieldVisitor& v) {
  v.field("button", button);
  v.field("caption", caption);
}

void MuteToggle::start() {
  muted = std::make_unique<VELD::HardData<bool>>(kKey, false);
  apply();
  if (engine::Button* b = button.get())
    b->onClick.addListener([this] {
      muted->setValue(!muted->value());
      apply();
    });
}

void MuteToggle::apply() {
  if (engine::AudioSystem* audio = world().system<engine::AudioSystem>()) audio->setMuted(muted->value());
  if (engine::Label* c = caption.get()) c->text = muted->value() ? "SOUND OFF" : "SOUND ON";
}
