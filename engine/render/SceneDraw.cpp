/*
 * Turns the world's enlisted drawables into a flat DrawList in three steps: camera, meshes, then
 * overlays. Meshes are read straight from Drawables, while labels and canvases need hierarchy
 * order, so their root objects are collected and walked depth first. UI items gather per canvas in
 * scratch lists, which are sorted and moved into the output at the end. Sprites named by file are
 * loaded on first use and stay cached for the life of the SceneDraw, because the list holds
 * pointers into them.
 */
#include "engine/render/SceneDraw.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Drawables.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldText.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/log/Log.hpp"

#include <algorithm>
#include <type_traits>

namespace engine {
namespace {

// Alpha is multiplied along with the colour: an alpha of 0.5 under a tint alpha of 0.5 gives 0.25.
Color times(Color a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Bottom-left pixel rect to the renderer's top-left x, y, width, height.
glm::vec4 topLeft(const Rect& r, int height) {
  // The top edge is the height minus max.y: a rect from (10, 20) to (110, 70) on a screen 960 high
  // becomes x 10, y 890, width 100, height 50.
  return {r.min.x, static_cast<float>(height) - r.max.y, r.size().x, r.size().y};
}

// gatherOverlays picks its casts by comparing type names, which is exact only while those types
// cannot be derived from: a subclass with its own name would match no branch and not be drawn.
static_assert(std::is_final_v<Renderer> && std::is_final_v<WorldText> && std::is_final_v<Canvas> && std::is_final_v<Image> &&
              std::is_final_v<Text>);

}  // namespace

SceneDraw::SceneDraw(World& world, std::filesystem::path assetRoot)
    : drawables_(Drawables::install(world)), assetRoot_(std::move(assetRoot)) {}

// The returned pointer stays owned by sprites_, from which nothing is erased. Null means the file
// could not be read.
const Sprite* SceneDraw::spriteFile(const std::string& file) {
  auto it = sprites_.find(file);
  if (it != sprites_.end()) return it->second.get();
  std::shared_ptr<Sprite> sprite;
  std::string error;
  if (auto image = platform::files::readPngFile(assetRoot_ / file, error)) {
    sprite = std::make_shared<Sprite>();
    sprite->width = image->width;
    sprite->height = image->height;
    sprite->rgba = std::move(image->rgba);
  } else {
    platform::log::error("{}: cannot show the image: {}", file, error);
  }
  // A failure is stored too, as null, so a bad file is neither read nor logged again on later
  // frames; a file that appears afterwards is not picked up.
  return (sprites_[file] = sprite).get();
}

void SceneDraw::gather(DrawList& out, int width, int height) {
  out.clear();
  // Without a main camera, out.camera stays as clear() left it, and meshes and overlays are still
  // gathered.
  if (Camera* cam = Camera::main()) {
    out.camera.view = cam->view();
    // The height is held to at least 1 so that a window with no height does not divide by zero.
    out.camera.projection = cam->projection(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    out.camera.position = cam->transform().position();
    out.camera.background = cam->background;
  }
  gatherMeshes(out);
  gatherOverlays(out, height);
}

void SceneDraw::gatherMeshes(DrawList& out) {
  // A body's parts follow one another in the list and share their parent: its world matrix is
  // worked out once for them all, as a walk down the hierarchy would.
  const Transform* parent = nullptr;
  // Valid only for the transform in parent, so the two must change together.
  glm::mat4 parentWorld(1);
  for (const Drawables::Mesh& m : drawables_.meshes()) {
    if (!m.renderer || m.renderer->destroyed()) continue;
    const Transform& t = *m.transform;
    if (t.parent() && t.parent() != parent) {
      parent = t.parent();
      parentWorld = parent->localToWorld();
    }
    // A transform without a parent uses its local matrix as its world matrix and leaves the cached
    // parent alone, ready for later parts of the same body.
    out.add(m.renderer->mesh, t.parent() ? affineProduct(parentWorld, t.localMatrix()) : t.localMatrix(), m.renderer->material.color);
  }
}

// World labels and canvases draw in the order of the hierarchy (a label gives way to those
// before it; canvases of one order stack in it), so the trees they sit in are walked whole.
void SceneDraw::gatherOverlays(DrawList& out, int height) {
  overlayRoots_.clear();
  // Several overlays often share a root, so this list can hold duplicates until the erase below.
  for (Component* c : drawables_.overlays()) overlayRoots_.push_back(&c->transform().root().gameObject());
  std::sort(overlayRoots_.begin(), overlayRoots_.end(), [](auto* a, auto* b) { return a->creationRank() < b->creationRank(); });
  // unique drops only neighbouring duplicates, so it relies on the sort having brought equal roots
  // together. A root left in twice would be walked twice and its labels and canvases drawn twice.
  overlayRoots_.erase(std::unique(overlayRoots_.begin(), overlayRoots_.end()), overlayRoots_.end());

  // Last frame's canvas lists are used again, so that their room is kept.
  std::size_t canvasCount = 0;
  // The canvas an object draws into, as an index: the list grows while we walk.
  auto visit = [&](auto& self, GameObject& go, int canvasIndex) -> void {
    // An inactive object ends the walk here for its children as well.
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components()) {
      // Looked up again for each component, since opening a canvas may reallocate canvases_ and
      // may change canvasIndex.
      CanvasItems* canvas = canvasIndex >= 0 ? &canvases_[static_cast<std::size_t>(canvasIndex)] : nullptr;
      if (!c->enabled() || c->destroyed()) continue;
      // The name says exactly what a final type is, without a dynamic_cast per component.
      const std::string_view type = c->typeName();
      if (type == WorldText::kTypeName) {
        auto* label = static_cast<WorldText*>(c.get());
        if (!label->text.empty()) out.labels.push_back({go.transform().position(), label->text, label->height, label->color, label->yields});
      } else if (type == Canvas::kTypeName) {
        // Grows only when this frame has more canvases than any before it; otherwise an old entry
        // is taken over and its order, place and items are reset.
        if (canvasCount == canvases_.size()) canvases_.emplace_back();
        CanvasItems& opened = canvases_[canvasCount];
        opened.order = static_cast<Canvas*>(c.get())->sortOrder;
        opened.place = canvasCount;
        opened.items.clear();
        // canvasIndex is a by-value parameter, so the new canvas receives this object's later
        // components and its children, but not its siblings. An Image listed before the Canvas on
        // the same object goes to the outer canvas, or is skipped if there is none.
        canvasIndex = static_cast<int>(canvasCount++);
      } else if (type == Image::kTypeName && canvas) {
        auto* image = static_cast<Image*>(c.get());
        auto* rt = go.getComponent<RectTransform>();
        if (!rt) continue;
        UiItem item;
        const Rect full = rt->screenRect(), shown = image->filledRect();
        item.rect = topLeft(shown, height);
        const float w = full.size().x;
        // The texture is cut to the filled part rather than squeezed into it: a full rect from x
        // 100 to 300 shown from 100 to 150 gets u from 0 to 0.25. A rect without width keeps the
        // default uv, avoiding a division by zero.
        if (w > 0) item.uv = {(shown.min.x - full.min.x) / w, 0, (shown.max.x - full.min.x) / w, 1};
        item.color = image->color;
        if (auto* button = go.getComponent<Button>(); button && button->pressed()) item.color = times(item.color, button->pressedTint);
        // A sprite set directly wins over a file name. With neither, or with a file that could not
        // be read, the item has no texture but is still added with its colour.
        const Sprite* sprite = image->sprite ? image->sprite.get() : image->spriteFile.empty() ? nullptr : spriteFile(image->spriteFile);
        if (sprite && sprite->width > 0) item.texture = {sprite, sprite->width, sprite->height, sprite->rgba.data(), 0};
        canvas->items.push_back(std::move(item));
      } else if (type == Text::kTypeName && canvas && !static_cast<Text*>(c.get())->text.empty()) {
        auto* text = static_cast<Text*>(c.get());
        auto* rt = go.getComponent<RectTransform>();
        if (!rt) continue;
        const Canvas* owner = rt->canvas();
        UiItem item;
        item.kind = UiItem::Kind::Text;
        item.rect = topLeft(rt->screenRect(), height);
        item.text = text->text;
        item.color = text->color;
        // Font sizes are in canvas units: size 20 at scale factor 2 becomes 40 pixels.
        item.pixelSize = text->fontSize * (owner ? owner->scaleFactor() : 1.0f);
        item.align = text->alignment;
        item.ellipsis = text->overflow == TextOverflow::Ellipsis;
        canvas->items.push_back(std::move(item));
      }
    }
    for (Transform* child : go.transform().children()) self(self, child->gameObject(), canvasIndex);
  };
  // Index -1 means no canvas is open yet, so images and texts outside a canvas are not drawn.
  for (GameObject* root : overlayRoots_) visit(visit, *root, -1);
  const auto used = canvases_.begin() + static_cast<std::ptrdiff_t>(canvasCount);
  // Entries past used are left over from busier frames and must stay out of the sort and the copy.
  // std::sort is not stable, so place settles equal orders: orders 5, 0, 5 at places 0, 1, 2 come
  // out as places 1, 0, 2.
  std::sort(canvases_.begin(), used, [](auto& a, auto& b) { return a.order != b.order ? a.order < b.order : a.place < b.place; });
  for (auto c = canvases_.begin(); c != used; ++c) std::move(c->items.begin(), c->items.end(), std::back_inserter(out.ui));
}

}  // namespace engine
