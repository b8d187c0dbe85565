#pragma once
// Draws the world into the window at the end of every frame.
#include "engine/core/System.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/GlRenderer.hpp"
#include "engine/render/SceneDraw.hpp"

namespace engine {

class Window;
class World;

class RenderSystem final : public System {
public:
  static RenderSystem& install(World& world, Window& window, const std::filesystem::path& assetRoot);

  RenderSystem(World& world, Window& window, const std::filesystem::path& assetRoot);
  void render() override;
  int drawCalls() const { return renderer_.drawCalls(); }
  int instancesDrawn() const { return renderer_.instancesDrawn(); }

private:
  Window& window_;
  GlRenderer renderer_;
  SceneDraw scene_;
  DrawList list_;
};

}  // namespace engine
