#pragma once
// Gathers what the scene shows into a DrawList: every active Renderer as an instance of its
// mesh, every WorldText as a label, and the canvases' images and texts in hierarchy order.
// It reads the world's Drawables (installed with it) rather than walking the whole scene.
// No GL here, so it runs (and is tested) headless.
#include "engine/render/DrawList.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Drawables;
class GameObject;
struct Sprite;
class World;

class SceneDraw {
public:
  SceneDraw(World& world, std::filesystem::path assetRoot);

  void gather(DrawList& out, int width, int height);

private:
  struct CanvasItems {
    int order = 0;
    std::size_t place = 0;  // in the hierarchy, among the frame's canvases
    std::vector<UiItem> items;
  };
  void gatherMeshes(DrawList& out);
  void gatherOverlays(DrawList& out, int height);
  const Sprite* spriteFile(const std::string& file);

  Drawables& drawables_;
  std::filesystem::path assetRoot_;
  std::vector<GameObject*> overlayRoots_;  // scratch
  std::vector<CanvasItems> canvases_;      // scratch
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;  // null: could not be read (said once)
};

}  // namespace engine
