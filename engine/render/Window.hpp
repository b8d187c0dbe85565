#pragma once
// The game window with its OpenGL 3.3 core context, or OpenGL ES 3.0 where that is all there is
// (phones, browsers), through SDL2 and libepoxy. Shaders keep to the GLSL ES 3.00 subset, so
// they run unchanged on either.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Window {
public:
  // Throws std::runtime_error with SDL's reason when no window or context can be had.
  Window(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void swap();
  int width() const;   // drawable size in pixels
  int height() const;
  SDL_Window* handle() const { return window_; }

  // The back buffer as top-to-bottom RGBA rows (read before swap()).
  std::vector<std::uint8_t> readPixels() const;

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
