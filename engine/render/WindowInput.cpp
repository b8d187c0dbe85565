/*
 * Drains SDL's event queue once a frame, feeding presses, moves and keys to the PrimaryPointer,
 * whose endFrame() then yields the InputFrame. Positions are converted to bottom-left pixels on
 * the way in, using the window size read at the start of the call.
 */
#include "engine/render/WindowInput.hpp"

#include "engine/render/Window.hpp"

#include <SDL.h>

#include <optional>

namespace engine {
namespace {

std::optional<Key> keyOf(SDL_Keycode k) {
  // Relies on Key listing its letters, and below its digits, in unbroken order: SDLK_c is two past
  // SDLK_a and so gives Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

}  // namespace

InputFrame WindowInput::next(int) {
  // Window points to drawable pixels (they differ on high-density screens), Y flipped so that
  // positions count from the bottom-left like the rest of the engine.
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window_.handle(), &pointsW, &pointsH);
  const float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
  // With a window of 800x600 points and 1600x1200 pixels, the point (100, 50) becomes (200, 1100).
  auto fromPoints = [&](float x, float y) { return glm::vec2(x * w / static_cast<float>(pointsW), h - y * h / static_cast<float>(pointsH)); };
  auto fromTouch = [&](float x, float y) { return glm::vec2(x * w, h - y * h); };  // fingers come normalised
  pointer_.setScreenSize(window_.width(), window_.height());

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Never reset, so quitRequested() stays true in later frames.
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        // A button let go while another window has the focus may never be reported here, so the
        // pointer is told of the loss.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) pointer_.focusLost();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also sends touches as made-up mouse events marked SDL_TOUCH_MOUSEID. They are
        // dropped here and in the cases below, or one finger would count as both mouse and touch.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer_.mouseDown(fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer_.mouseUp(fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_.mouseMove(fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN: pointer_.fingerDown(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y)); break;
      case SDL_FINGERUP: pointer_.fingerUp(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y)); break;
      case SDL_FINGERMOTION: pointer_.fingerMove(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y)); break;
      case SDL_KEYDOWN:
        // The system repeats a held key; only the first press counts. Keys without a mapping are
        // dropped.
        if (!e.key.repeat)
          if (auto key = keyOf(e.key.keysym.sym)) pointer_.keyDown(*key);
        break;
      default: break;
    }
  }
  // Comes after the queue is empty, so that everything polled above belongs to this frame.
  return pointer_.endFrame();
}

}  // namespace engine
