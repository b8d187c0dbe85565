#include "engine/render/SceneDraw.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldText.hpp"
#include "platform/log/Log.hpp"

#include <stb/stb_image.h>

#include <algorithm>

namespace engine {
namespace {

Color times(Color a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Bottom-left pixel rect to the renderer's top-left x, y, width, height.
glm::vec4 topLeft(const Rect& r, int height) {
  return {r.min.x, static_cast<float>(height) - r.max.y, r.size().x, r.size().y};
}

struct CanvasItems {
  int order;
  std::vector<UiItem> items;
};

}  // namespace

const Sprite* SceneDraw::spriteFile(const std::string& file) {
  auto it = sprites_.find(file);
  if (it != sprites_.end()) return it->second.get();
  std::shared_ptr<Sprite> sprite;
  int w = 0, h = 0, channels = 0;
  const std::string path = (assetRoot_ / file).string();
  if (stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
    sprite = std::make_shared<Sprite>();
    sprite->width = w;
    sprite->height = h;
    sprite->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
  } else {
    platform::log::error("{}: cannot show the image: {}", file, stbi_failure_reason());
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
  // The canvas an object draws into, as an index: the list grows while we walk.
  auto visit = [&](auto& self, GameObject& go, int canvasIndex) -> void {
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components()) {
      CanvasItems* canvas = canvasIndex >= 0 ? &canvases[static_cast<std::size_t>(canvasIndex)] : nullptr;
      if (!c->enabled() || c->destroyed()) continue;
      if (auto* r = dynamic_cast<Renderer*>(c.get())) {
        out.add(r->mesh, go.transform().localToWorld(), r->material.color);
      } else if (auto* label = dynamic_cast<WorldText*>(c.get())) {
        if (!label->text.empty()) out.labels.push_back({go.transform().position(), label->text, label->height, label->color});
      } else if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
        canvases.push_back({cv->sortOrder, {}});
        canvasIndex = static_cast<int>(canvases.size()) - 1;
      } else if (auto* image = dynamic_cast<Image*>(c.get()); image && canvas) {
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
      } else if (auto* text = dynamic_cast<Text*>(c.get()); text && canvas && !text->text.empty()) {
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
    for (Transform* child : go.transform().children()) self(self, child->gameObject(), canvasIndex);
  };
  for (GameObject* root : world.roots()) visit(visit, *root, -1);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& c : canvases) std::move(c.items.begin(), c.items.end(), std::back_inserter(out.ui));
}

}  // namespace engine
