/*
 * Once a frame, turns the world into a DrawList and hands that list to the GL renderer, reusing
 * the same list object between frames.
 */
#include "engine/render/RenderSystem.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Window.hpp"

namespace engine {

RenderSystem& RenderSystem::install(World& world, Window& window, const std::filesystem::path& assetRoot) {
  // A second call returns the system already installed and ignores its window and assetRoot.
  if (auto* existing = world.system<RenderSystem>()) return *existing;
  return world.addSystem(std::make_unique<RenderSystem>(world, window, assetRoot));
}

RenderSystem::RenderSystem(World& world, Window& window, const std::filesystem::path& assetRoot)
    : window_(window), scene_(world, assetRoot) {}

void RenderSystem::render() {
  const int w = window_.width(), h = window_.height();
  scene_.gather(list_, w, h);
  renderer_.draw(list_, w, h);
}

}  // namespace engine
