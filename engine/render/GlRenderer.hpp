#pragma once
// Draws a DrawList with OpenGL: meshes as instanced primitives (one draw call per shape, level
// of detail and pass, leaving out those wholly outside the camera's view and the back faces of
// opaque solids) with a directional light and an ambient term, then world labels over the scene,
// then the screen-space UI (one upload, one draw call per run of items on the same texture).
// In a browser every GL call is checked and sent on to another process, so state is set only
// when it changes and uniforms that never change are set once.
#include "engine/render/DrawList.hpp"
#include "engine/render/FontAtlas.hpp"
#include "engine/render/LabelLayout.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/MeshDetail.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextLayout.hpp"

#include <map>
#include <optional>
#include <memory>

namespace engine {

class GlRenderer {
public:
  explicit GlRenderer(const std::string& fontPath = FontAtlas::defaultFontPath());
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void draw(const DrawList& list, int width, int height);
  int drawCalls() const { return drawCalls_; }  // of the last frame
  int instancesDrawn() const { return instancesDrawn_; }
  FontAtlas& font() { return font_; }

private:
  struct MeshBuffers {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
    Bounds bounds;
    bool closed = true;
    bool flat = false;
  };
  // mode: UiMode, as a float for the vertex attribute.
  struct UiVertex {
    float x, y, u, v, r, g, b, a, mode;
  };
  enum class UiMode { Tinted, Glyph, Plain };
  // A run of UI vertices drawn with one texture.
  struct UiBatch {
    unsigned texture;
    int first, count;
  };
  // What the camera sees, for culling and for choosing a round mesh's detail by its size on screen.
  struct MeshView {
    Frustum frustum;
    glm::mat4 viewProjection;
    float pixelsAtUnitDepth;
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint32_t version = 0;
  };

  MeshBuffers upload(const MeshData& mesh);
  void drawMeshes(const std::array<std::vector<MeshInstance>, kMeshCount>& lists, const MeshView& view, bool cullBackFaces);
  void useProgram(const Shader& shader);
  void setCulling(bool on);
  void bindVertexArray(unsigned vao);
  void addLabels(const DrawList& list, const glm::mat4& viewProj, glm::vec2 screen);
  void drawUi(const std::vector<UiItem>& items, glm::vec2 screen);
  void addText(const UiItem& item, glm::vec2 screen);
  void addGlyphs(glm::vec2 offset, const Color& c);
  void addQuad(float x0, float y0, float x1, float y1, glm::vec4 uv, const Color& c, UiMode mode);
  void useTexture(unsigned texture);
  void bindTexture(unsigned texture);
  unsigned textureFor(const TextureView& t);
  unsigned fontTexture(const FontAtlas::Sheet& sheet);

  FontAtlas font_;
  Shader smoothMeshShader_;
  Shader flatMeshShader_;
  Shader uiShader_;
  std::array<std::vector<MeshBuffers>, kMeshCount> meshes_;  // by shape, then detail, finest first
  unsigned uiVao_ = 0, uiVbo_ = 0, white_ = 0;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiBatch> uiBatches_;
  std::vector<GlyphQuad> glyphs_;  // one text's, kept for its room
  std::vector<PlacedLabel> placedLabels_;  // the frame's, kept for their room
  UiItem labelText_;                       // the label being laid out, its text's room kept
  // One shape's instances in view, by detail, uploaded as they are.
  std::array<std::vector<MeshInstance>, kRoundDetails.size()> visible_;
  std::map<const void*, GpuTexture> textures_;
  std::map<const FontAtlas::Sheet*, unsigned> fontTextures_;
  // GL state as last set, kept from frame to frame (0 / unknown before the first).
  unsigned program_ = 0, vao_ = 0, texture_ = 0;
  int culling_ = -1;
  glm::ivec2 viewport_{0};
  Color clearColor_{-1, -1, -1, -1};
  std::array<std::optional<glm::mat4>, 2> viewProj_;  // uViewProj of the smooth and the flat mesh shader
  glm::vec2 uiScreen_{0};
  // Mesa's llvmpipe rasterises on its own threads once flushed: a flush after each mesh kind
  // lets them fill one kind while this thread transforms the next. A tiled GPU would split its
  // render pass at every flush, so only the CPU rasteriser gets them.
  bool cpuRasteriser_ = false;
  int drawCalls_ = 0;
  int instancesDrawn_ = 0;
};

}  // namespace engine
