#include "engine/render/SceneDraw.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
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

Color times(Color a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Bottom-left pixel rect to the renderer's top-left x, y, width, height.
glm::vec4 topLeft(const Rect& r, int height) {
  return {r.min.x, static_cast<float>(height) - r.max.y, r.size().x, r.size().y};
}

static_assert(std::is_final_v<Renderer> && std::is_final_v<WorldText> && std::is_final_v<Canvas> && std::is_final_v<Image> &&
              std::is_final_v<Text>);

struct CanvasItems {
  int order;
  std::vector<UiItem> items;
};

}  // namespace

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
  return (sprites_[file] = sprite).get();
}

void SceneDraw::gather(World& world, DrawList& out, int width, int height) {
  out.clear();
  if (Camera* cam = Camera::main()) {
    out.camera.view = cam->view();
    out.camera.projection = cam->projection(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    out.camera.position = cam->transform().position();
    out.camera.background = cam->background;
  }

  std::vector<CanvasItems> canvases;
  // The canvas an object draws into, as an index: the list grows while we walk. Each object's
  // world matrix is its parent's times its own, so the walk builds every one once.
  auto visit = [&](auto& self, GameObject& go, int canvasIndex, const glm::mat4* parentWorld) -> void {
    if (!go.activeInHierarchy()) return;
    const glm::mat4 local = go.transform().localMatrix();
    const glm::mat4 toWorld = parentWorld ? affineProduct(*parentWorld, local) : local;
    for (auto& c : go.components()) {
      CanvasItems* canvas = canvasIndex >= 0 ? &canvases[static_cast<std::size_t>(canvasIndex)] : nullptr;
      if (!c->enabled() || c->destroyed()) continue;
      // The name says exactly what a final type is, without a dynamic_cast per component.
      const std::string_view type = c->typeName();
      if (type == Renderer::kTypeName) {
        auto* r = static_cast<Renderer*>(c.get());
        out.add(r->mesh, toWorld, r->material.color);
      } else if (type == WorldText::kTypeName) {
        auto* label = static_cast<WorldText*>(c.get());
        if (!label->text.empty()) out.labels.push_back({go.transform().position(), label->text, label->height, label->color, label->yields});
      } else if (type == Canvas::kTypeName) {
        canvases.push_back({static_cast<Canvas*>(c.get())->sortOrder, {}});
        canvasIndex = static_cast<int>(canvases.size()) - 1;
      } else if (type == Image::kTypeName && canvas) {
        auto* image = static_cast<Image*>(c.get());
        auto* rt = go.getComponent<RectTransform>();
        if (!rt) continue;
        UiItem item;
        const Rect full = rt->screenRect(), shown = image->filledRect();
        item.rect = topLeft(shown, height);
        const float w = full.size().x;
        if (w > 0) item.uv = {(shown.min.x - full.min.x) / w, 0, (shown.max.x - full.min.x) / w, 1};
        item.color = image->color;
        if (auto* button = go.getComponent<Button>(); button && button->pressed()) item.color = times(item.color, button->pressedTint);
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
        item.pixelSize = text->fontSize * (owner ? owner->scaleFactor() : 1.0f);
        item.align = text->alignment;
        canvas->items.push_back(std::move(item));
      }
    }
    for (Transform* child : go.transform().children()) self(self, child->gameObject(), canvasIndex, &toWorld);
  };
  for (GameObject* root : world.roots()) visit(visit, *root, -1, nullptr);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& c : canvases) std::move(c.items.begin(), c.items.end(), std::back_inserter(out.ui));
}

}  // namespace engine
