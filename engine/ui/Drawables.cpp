/*
 * Keeps two lists for drawing a world: mesh renderers paired with their transforms, and overlays,
 * which are world labels and canvases. A renderer holds a back pointer and its slot, so it leaves
 * without a search and only blanks its entry; meshes() closes the gaps later. Overlays have no
 * slot and are found by searching. Joining does nothing while the world has no lists, which is why
 * install walks the hierarchy for what was enabled before it.
 */
#include "engine/ui/Drawables.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/WorldText.hpp"

#include <algorithm>

namespace engine {

Drawables& Drawables::install(World& world) {
  if (auto* existing = of(world)) return *existing;
  Drawables& lists = world.addSystem(std::make_unique<Drawables>());
  // Objects already awake joined no list: they are listed now, in hierarchy order.
  auto visit = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components()) {
      if (!c->enabled() || c->destroyed()) continue;
      const std::string_view type = c->typeName();
      if (type == Renderer::kTypeName)
        lists.add(static_cast<Renderer&>(*c));
      else if (type == WorldText::kTypeName || type == Canvas::kTypeName)
        lists.add(*c);
    }
    for (Transform* child : go.transform().children()) self(self, child->gameObject());
  };
  for (GameObject* root : world.roots()) visit(visit, *root);
  return lists;
}

Drawables* Drawables::of(World& world) { return world.system<Drawables>(); }

void Drawables::add(Renderer& renderer) {
  if (renderer.drawables_) return;
  renderer.drawables_ = this;
  // remove() finds the entry by this index, so code that moves entries must rewrite it.
  renderer.drawSlot_ = meshes_.size();
  meshes_.push_back({&renderer, &renderer.transform()});
}

void Drawables::remove(Renderer& renderer) {
  if (renderer.drawables_ != this) return;
  // Blanked, not erased: erasing would shift the later entries and leave their drawSlot_ wrong.
  meshes_[renderer.drawSlot_] = {nullptr, nullptr};
  renderer.drawables_ = nullptr;
  ++holes_;
}

const std::vector<Drawables::Mesh>& Drawables::meshes() {
  // Closing holes moves every renderer after the first: worth it only once they are many.
  if (holes_ * 4 > meshes_.size()) {
    // With 8 entries, 2 holes are left alone (2 * 4 is not above 8) and 3 are closed. The write
    // position never passes the read position, so packing in place loses nothing and keeps the
    // order.
    std::size_t kept = 0;
    for (const Mesh& m : meshes_)
      if (m.renderer) {
        m.renderer->drawSlot_ = kept;
        meshes_[kept++] = m;
      }
    meshes_.resize(kept);
    holes_ = 0;
  }
  return meshes_;
}

void Drawables::add(Component& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
}

void Drawables::enlist(Component& overlay) {
  if (auto* lists = of(overlay.world())) lists->add(overlay);
}

void Drawables::delist(Component& overlay) {
  if (auto* lists = of(overlay.world())) std::erase(lists->overlays_, &overlay);
}

}  // namespace engine
