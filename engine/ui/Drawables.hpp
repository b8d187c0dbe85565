#pragma once
// What the renderer draws, kept up to date as it comes and goes, so that drawing a frame reads
// short lists instead of walking every object and component of the scene (a crowd's colliders,
// bodies and behaviours far outnumber its meshes).
//
// A renderer is listed from its onEnable to its onDisable or onDestroy (its object going
// inactive, itself disabled or destroyed), in the order renderers were enabled: a scene's wake
// in the order of its hierarchy. One destroyed during the frame stays listed, marked destroyed,
// until the frame's end. World labels and canvases are listed the same way; the renderer walks
// the objects they sit under in hierarchy order, which their drawing order follows.
#include "engine/core/System.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class Component;
class Renderer;
class Transform;
class World;

class Drawables final : public System {
public:
  // The world's lists, added on the first call with what is enabled already.
  static Drawables& install(World& world);
  // The world's lists, or null when nothing draws the world (a headless run).
  static Drawables* of(World& world);

  struct Mesh {
    Renderer* renderer;  // null where one has left
    Transform* transform;  // the renderer's own, kept beside it to save a look-up per frame
  };

  void add(Renderer& renderer);
  void remove(Renderer& renderer);
  // A WorldText or a Canvas joins or leaves its world's lists, if the world has them.
  static void enlist(Component& overlay);
  static void delist(Component& overlay);

  // In order, with a hole where a renderer left since the holes were last closed.
  const std::vector<Mesh>& meshes();
  const std::vector<Component*>& overlays() const { return overlays_; }

private:
  void add(Component& overlay);

  std::vector<Mesh> meshes_;
  std::size_t holes_ = 0;
  std::vector<Component*> overlays_;
};

}  // namespace engine
