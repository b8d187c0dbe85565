#pragma once
// The frame's input. The system samples its source once a frame before update(); game code
// reads the current world's input through the static calls:
//   if (Input::pointerDown()) start = Input::pointerPosition();
// Without an input system every call answers "nothing pressed" on a 540x960 screen.
#include "engine/core/Listeners.hpp"
#include "engine/core/System.hpp"
#include "engine/input/InputFrame.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputSource.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Input final : public System {
public:
  // The world's input system, added on the first call; a given source replaces the old one.
  static Input& install(World& world, std::unique_ptr<InputSource> source = nullptr);

  void setSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
  // Records every sampled frame from now on. False with `error` set if the file cannot be written.
  bool record(const std::filesystem::path& file, std::string& error);
  // A write of the record failed since (logged once); what follows is missing from the file.
  bool recordFailed() const { return recorder_ && recorder_->failed(); }

  // Runs right after each sample, before update() (the UI hands presses to buttons there).
  ListenerId addSampleListener(std::function<void(const InputFrame&)> listener) { return sampled_.add(std::move(listener)); }
  void removeSampleListener(ListenerId id) { sampled_.remove(id); }
  // Called by a sample listener: the press that begins in this frame belongs to it (the UI).
  // Until that press is let go, the static pointer calls below see no press, hold or release.
  void claimPress() { claimed_ = true; }

  void beforeUpdate() override;
  const InputFrame& frame() const { return frame_; }  // as sampled, claimed presses included

  // The pointer as the game sees it: a press the UI claimed is not there.
  static bool pointerDown();
  static bool pointerHeld();
  static bool pointerUp();
  static glm::vec2 pointerPosition();  // pixels from the bottom-left corner
  static int screenWidth();
  static int screenHeight();
  static bool keyDown(Key key);
  static bool focusLost();  // the window lost the player's attention in this frame

private:
  static const InputFrame& current();
  void hideClaimedPress();


  std::unique_ptr<InputSource> source_;
  std::unique_ptr<InputRecorder> recorder_;
  Listeners<const InputFrame&> sampled_;
  InputFrame frame_;
  InputFrame game_;          // frame_ without the claimed press
  bool claimed_ = false;     // a listener claimed the press that began in this frame
  bool ownedByUi_ = false;   // the press in progress was claimed when it began
};

}  // namespace engine
