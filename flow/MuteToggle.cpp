/*
 * Keeps one muted flag and pushes it to both the audio system and the caption through apply(),
 * once at start and again after each press, so the two agree with the flag.
 */
#include "flow/MuteToggle.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "services/PlatformServices.hpp"

void MuteToggle::fields(engine::FieldVisitor& v) {
  v.field("button", button);
  v.field("caption", caption);
}

void MuteToggle::start() {
  auto* store = services::preferenceStore();
  // Without a store, or with no saved choice, sound starts on.
  muted = store && store->getInt(kKey, 0) != 0;
  apply();
  if (engine::Button* b = button.get())
    b->onClick.addListener([this] {
      muted = !muted;
      // The store is fetched anew at each press; without one the switch still works but the choice
      // is not kept.
      if (auto* store = services::preferenceStore()) store->setInt(kKey, muted ? 1 : 0);
      apply();
    });
}

void MuteToggle::apply() {
  if (engine::AudioSystem* audio = world().system<engine::AudioSystem>()) audio->setMuted(muted);
  if (engine::Label* c = caption.get()) c->text = muted ? "SOUND OFF" : "SOUND ON";
}
