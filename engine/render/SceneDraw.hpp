#pragma once
// Gathers what the scene shows into a DrawList: every active Renderer as an instance of its
// mesh, every WorldText as a label, and the canvases' images and texts in hierarchy order.
// No GL here, so it runs (and is tested) headless.
#include "engine/render/DrawList.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct Sprite;
class World;

class SceneDraw {
public:
  explicit SceneDraw(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}

  void gather(World& world, DrawList& out, int width, int height);

private:
  const Sprite* spriteFile(const std::string& file);

  std::filesystem::path assetRoot_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;  // null: could not be read (said once)
};

}  // namespace engine
