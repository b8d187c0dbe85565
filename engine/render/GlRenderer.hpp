#pragma once
// Draws a DrawList with OpenGL: meshes as instanced primitives (one draw call per shape, level
// of detail and pass, leaving out those wholly outside the camera's view and the back faces of
// opaque solids) with a directional light and an ambient term, then world labels over the scene,
// then the screen-space UI (one draw call, its textures on units of their own).
// In a browser every GL call is checked and sent on to another process, so a frame makes few:
// everything it streams (instances, UI vertices) goes up in one upload, state is set only when
// it changes and uniforms that never change are set once.
#include "engine/render/DrawList.hpp"
#include "engine/render/FontAtlas.hpp"
#include "engine/render/FrameUpload.hpp"
#include "engine/render/LabelLayout.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/MeshDetail.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TextLayout.hpp"

#include <array>
#include <map>
#include <optional>
#include <memory>
#include <vector>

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
  enum Pass { kOpaque, kTransparent, kPasses };
  // A mesh level's vertices and indices, read by one vertex array per pass, each pointed at
  // that pass's region of the frame's upload for its instances.
  struct MeshBuffers {
    std::array<unsigned, kPasses> vao{};
    std::array<std::size_t, kPasses> region{};
    unsigned vertices = 0, indices = 0;
    int indexCount = 0;
    Bounds bounds;
    bool closed = true;
  };
  // code: the texture unit times 4 plus the UiMode, as a float for the vertex attribute.
  struct UiVertex {
    float x, y, u, v, r, g, b, a, code;
  };
  enum class UiMode { Tinted, Glyph, Plain };
  // The UI's textures sit on units of their own, so a frame's items draw in one call while they
  // use no more textures than there are units; a run of vertices needs its textures on those units.
  static constexpr int kUiTextureUnits = 8;
  struct UiBatch {
    int first, count;
    std::array<unsigned, kUiTextureUnits> textures{};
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

  MeshBuffers upload(const MeshData& mesh, std::size_t& nextRegion);
  void gatherPass(const std::array<std::vector<MeshInstance>, kMeshCount>& lists, const MeshView& view, Pass pass);
  void gatherMeshes(const DrawList& list, const MeshView& view);
  void uploadFrame();
  void pointVertexArray(std::size_t region);
  void drawPass(Pass pass, const glm::mat4& viewProjection, bool cullBackFaces);
  void useProgram(const Shader& shader);
  void setCulling(bool on);
  void bindVertexArray(unsigned vao);
  void addLabels(const DrawList& list, const glm::mat4& viewProj, glm::vec2 screen);
  void addUi(const std::vector<UiItem>& items, glm::vec2 screen);
  void drawUi(glm::vec2 screen);
  void addText(const UiItem& item, glm::vec2 screen);
  void addGlyphs(glm::vec2 offset, const Color& c);
  void addQuad(float x0, float y0, float x1, float y1, glm::vec4 uv, const Color& c, UiMode mode);
  void useTexture(unsigned texture);
  void bindTexture(int unit, unsigned texture);
  void forgetTexture(unsigned texture);
  unsigned newTexture(int w, int h, unsigned format, const void* pixels);
  unsigned textureFor(const TextureView& t);
  unsigned fontTexture(const FontAtlas::Sheet& sheet);

  FontAtlas font_;
  Shader meshShader_;
  Shader uiShader_;
  std::array<std::vector<MeshBuffers>, kMeshCount> meshes_;  // by shape, then detail, finest first
  unsigned streamVbo_ = 0, uiVao_ = 0;
  // The frame's instances in view go straight into the upload, a region for each mesh level in
  // each pass, and the UI's vertices into the last; counts_ holds how many each region has.
  std::array<std::array<bool, kMeshCount>, kPasses> mirrored_{};  // a shape has a mirrored instance in view
  std::size_t uiRegion_ = 0, meshRegions_ = 0;
  std::vector<unsigned> regionVaos_;  // the mesh regions' vertex arrays, by region
  std::vector<std::size_t> counts_;
  std::optional<FrameUpload> frameUpload_;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiBatch> uiBatches_;
  int uiUnit_ = 0;  // of the quads being added
  std::vector<GlyphQuad> glyphs_;  // one text's, kept for its room
  std::vector<PlacedLabel> placedLabels_;  // the frame's, kept for their room
  UiItem labelText_;                       // the label being laid out, its text's room kept
  std::map<const void*, GpuTexture> textures_;
  std::map<const FontAtlas::Sheet*, unsigned> fontTextures_;
  // GL state as last set, kept from frame to frame (0 / unknown before the first).
  unsigned program_ = 0, vao_ = 0;
  int activeUnit_ = 0;
  std::array<unsigned, kUiTextureUnits> unitTextures_{};
  std::array<int, kUiTextureUnits> unitLastUsed_{};  // the frame that last drew with each unit
  int frame_ = 0;
  int culling_ = -1;
  glm::ivec2 viewport_{0};
  Color clearColor_{-1, -1, -1, -1};
  std::optional<glm::mat4> viewProj_;  // the mesh shader's uViewProj
  glm::vec2 uiScreen_{0};
  // Mesa's llvmpipe rasterises on its own threads once flushed: a flush after each mesh kind
  // lets them fill one kind while this thread transforms the next. A tiled GPU would split its
  // render pass at every flush, so only the CPU rasteriser gets them.
  bool cpuRasteriser_ = false;
  int drawCalls_ = 0;
  int instancesDrawn_ = 0;
};

}  // namespace engine
