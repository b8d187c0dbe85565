#pragma once
// Everything one frame draws, gathered from the scene before any GL call.
#include "engine/core/Color.hpp"
#include "engine/render/MeshData.hpp"
#include "engine/ui/Label.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA pixels that the renderer uploads once per (key, version).
struct TextureView {
  const void* key = nullptr;
  int width = 0, height = 0;
  const std::uint8_t* rgba = nullptr;
  std::uint32_t version = 0;
};

// Laid out as the renderer's per-instance vertex attributes: the top three rows of an affine
// model matrix (its fourth is always 0, 0, 0, 1), then the colour in 8-bit channels, as the
// screen shows it. 52 bytes where a whole matrix and a float colour took 80: every frame
// uploads each visible instance.
struct MeshInstance {
  std::array<glm::vec4, 3> rows;
  std::array<std::uint8_t, 4> color;

  MeshInstance(const glm::mat4& model, const Color& c)
      : rows{glm::vec4(model[0][0], model[1][0], model[2][0], model[3][0]), glm::vec4(model[0][1], model[1][1], model[2][1], model[3][1]),
             glm::vec4(model[0][2], model[1][2], model[2][2], model[3][2])},
        color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)} {}

  glm::mat4 model() const {
    return {rows[0].x, rows[1].x, rows[2].x, 0, rows[0].y, rows[1].y, rows[2].y, 0,
            rows[0].z, rows[1].z, rows[2].z, 0, rows[0].w, rows[1].w, rows[2].w, 1};
  }

  static std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};
static_assert(sizeof(MeshInstance) == 13 * sizeof(float));

// Text placed in the world and drawn over everything, so the wall never hides a label.
struct WorldLabel {
  glm::vec3 position;
  std::string text;
  float height;  // world units of one line
  Color color;
  bool yields = false;  // moves up on the screen out of labels that hold their place
};

// Screen-space items in pixels, origin at the top left, drawn in list order.
struct UiItem {
  enum class Kind { Rect, Text } kind = Kind::Rect;
  glm::vec4 rect{0};  // x, y, width, height
  Color color;
  TextureView texture;  // Rect: empty = plain colour
  glm::vec4 uv{0, 0, 1, 1};
  std::string text;  // Text
  float pixelSize = 24;
  TextAlign align = TextAlign::Center;  // within rect
  bool ellipsis = false;                // Text: each line too wide for rect is shortened with "…"
};

struct CameraView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::vec3 position{0};
  Color background{0.55f, 0.75f, 0.95f, 1};
};

struct DrawList {
  CameraView camera;
  std::array<std::vector<MeshInstance>, kMeshCount> opaque;
  std::array<std::vector<MeshInstance>, kMeshCount> transparent;
  std::vector<WorldLabel> labels;
  std::vector<UiItem> ui;

  void add(Mesh shape, const glm::mat4& model, const Color& color) {
    (color.a < 0.999f ? transparent : opaque)[static_cast<std::size_t>(shape)].emplace_back(model, color);
  }
  void clear() {
    for (auto& l : opaque) l.clear();
    for (auto& l : transparent) l.clear();
    labels.clear();
    ui.clear();
  }
};

}  // namespace engine
