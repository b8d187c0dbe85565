#include "engine/render/GlRenderer.hpp"

#include "engine/render/LabelLayout.hpp"
#include "engine/render/TextLayout.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// NORMAL is smooth, or flat for a mesh that lights each triangle by its last vertex's normal.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModelRow0;
layout(location = 3) in vec4 aModelRow1;
layout(location = 4) in vec4 aModelRow2;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
NORMAL out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 model = transpose(mat4(aModelRow0, aModelRow1, aModelRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
  vNormal = mat3(model) * aNormal;
  vColor = aColor;
}
)";

const char* kMeshFragment = R"(
NORMAL in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 fragColor;
void main() {
  float light = max(dot(normalize(vNormal), -uLightDir), 0.0);
  fragColor = vec4(vColor.rgb * (uAmbient + (1.0 - uAmbient) * light), vColor.a);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
}
)";

// Mode 0: an RGBA texture tinted by the colour; 1: glyph coverage in the red channel; 2: the
// colour alone, so plain rectangles join whatever texture's run they fall in.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = vMode > 1.5 ? vColor : vMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

unsigned makeTexture(int w, int h, GLenum format, const void* pixels) {
  unsigned id;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

GlRenderer::MeshBuffers GlRenderer::upload(const MeshData& mesh) {
  MeshBuffers m;
  m.bounds = boundsOf(mesh);
  m.closed = mesh.closed;
  m.flat = mesh.flat;
  std::vector<float> interleaved;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v)
    interleaved.insert(interleaved.end(), {mesh.positions[v].x, mesh.positions[v].y, mesh.positions[v].z, mesh.normals[v].x,
                                           mesh.normals[v].y, mesh.normals[v].z});
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)), mesh.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(mesh.indices.size());
  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  constexpr GLsizei stride = sizeof(MeshInstance);
  for (int row = 0; row < 3; ++row)
    glVertexAttribPointer(static_cast<GLuint>(2 + row), 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshInstance, rows) + static_cast<std::size_t>(row) * sizeof(glm::vec4)));
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshInstance, color)));
  for (GLuint a = 2; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  return m;
}

GlRenderer::GlRenderer(const std::string& fontPath)
    : font_(fontPath),
      smoothMeshShader_(std::string("#define NORMAL smooth\n") + kMeshVertex, std::string("#define NORMAL smooth\n") + kMeshFragment),
      flatMeshShader_(std::string("#define NORMAL flat\n") + kMeshVertex, std::string("#define NORMAL flat\n") + kMeshFragment),
      uiShader_(kUiVertex, kUiFragment) {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  cpuRasteriser_ = name && std::string_view(name).find("llvmpipe") != std::string_view::npos;
  for (int i = 0; i < kMeshCount; ++i) {
    const auto shape = static_cast<Mesh>(i);
    for (int level = 0; level < detailLevels(shape); ++level) meshes_[static_cast<std::size_t>(i)].push_back(upload(buildMesh(shape, level)));
  }
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8 * sizeof(float)));
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = texture_ = makeTexture(1, 1, GL_RGBA, white);
  glBindVertexArray(0);
  // What never changes from frame to frame is set once.
  for (const Shader* shader : {&smoothMeshShader_, &flatMeshShader_}) {
    shader->use();
    shader->set("uLightDir", glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f)));
    shader->set("uAmbient", 0.45f);
  }
  uiShader_.use();
  uiShader_.set("uTexture", 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderer::~GlRenderer() {
  for (auto& levels : meshes_)
    for (auto& m : levels) {
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
      glDeleteBuffers(1, &m.instances);
      glDeleteVertexArrays(1, &m.vao);
    }
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteTextures(1, &white_);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [sheet, id] : fontTextures_) glDeleteTextures(1, &id);
}

void GlRenderer::draw(const DrawList& list, int width, int height) {
  drawCalls_ = instancesDrawn_ = 0;
  // Nothing else draws with this context, so what was set last frame still holds.
  if (const glm::ivec2 size{width, height}; size != viewport_) {
    glViewport(0, 0, width, height);
    viewport_ = size;
  }
  if (const Color bg{list.camera.background.r, list.camera.background.g, list.camera.background.b, 1}; bg != clearColor_) {
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    clearColor_ = bg;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  const glm::mat4 viewProj = list.camera.projection * list.camera.view;
  const MeshView view{Frustum(viewProj), viewProj, list.camera.projection[1][1] * static_cast<float>(height) / 2};
  drawMeshes(list.opaque, view, true);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  drawMeshes(list.transparent, view, false);  // a see-through solid shows its far side
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  setCulling(false);

  const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  uiVertices_.clear();
  uiBatches_.clear();
  addLabels(list, viewProj, screen);
  drawUi(list.ui, screen);
}

void GlRenderer::useProgram(const Shader& shader) {
  if (shader.id() == program_) return;
  shader.use();
  program_ = shader.id();
}

void GlRenderer::setCulling(bool on) {
  if (static_cast<int>(on) == culling_) return;
  (on ? glEnable : glDisable)(GL_CULL_FACE);
  culling_ = static_cast<int>(on);
}

void GlRenderer::bindVertexArray(unsigned vao) {
  if (vao == vao_) return;
  glBindVertexArray(vao);
  vao_ = vao;
}

void GlRenderer::drawMeshes(const std::array<std::vector<MeshInstance>, kMeshCount>& lists, const MeshView& view, bool cullBackFaces) {
  for (int i = 0; i < kMeshCount; ++i) {
    std::vector<MeshBuffers>& levels = meshes_[static_cast<std::size_t>(i)];
    for (auto& v : visible_) v.clear();
    bool mirrored = false, any = false;
    for (const MeshInstance& m : lists[static_cast<std::size_t>(i)])
      if (const glm::mat4 model = m.model(); !view.frustum.outside(model, levels.front().bounds)) {
        const int level = levels.size() > 1 ? roundDetailFor(projectedRadius(model, kRoundRadius, view.viewProjection, view.pixelsAtUnitDepth)) : 0;
        visible_[static_cast<std::size_t>(level)].push_back(m);
        mirrored = mirrored || glm::determinant(glm::mat3(model)) < 0;
        any = true;
      }
    if (!any) continue;
    // The back faces of an opaque solid are hidden behind its front ones, and culling them
    // halves what is rasterised. A mirrored instance turns its winding inside out, so its
    // mesh kind keeps both sides this frame.
    setCulling(cullBackFaces && levels.front().closed && !mirrored);
    const bool flat = levels.front().flat;
    const Shader& shader = flat ? flatMeshShader_ : smoothMeshShader_;
    useProgram(shader);
    if (std::optional<glm::mat4>& set = viewProj_[flat ? 1 : 0]; set != view.viewProjection) {
      shader.set("uViewProj", view.viewProjection);
      set = view.viewProjection;
    }
    for (std::size_t level = 0; level < levels.size(); ++level) {
      const std::vector<MeshInstance>& shown = visible_[level];
      if (shown.empty()) continue;
      MeshBuffers& mesh = levels[level];
      bindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
      // A whole new store each frame: the driver can hand out fresh memory instead of waiting
      // for last frame's draws to finish reading the old one.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shown.size() * sizeof(MeshInstance)), shown.data(), GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(shown.size()));
      ++drawCalls_;
      instancesDrawn_ += static_cast<int>(shown.size());
      if (cpuRasteriser_) glFlush();
    }
  }
}

// World labels become screen text (LabelLayout.hpp) ringed by a dark outline, which keeps them
// readable on a pale wall and on red figures alike. The ring is the text's own glyphs moved a
// little each way, so each label is laid out once.
void GlRenderer::addLabels(const DrawList& list, const glm::mat4& viewProj, glm::vec2 screen) {
  const auto measure = [this](std::string_view text, float px) { return font_.measure(text, px); };
  placeLabels(list.labels, viewProj, list.camera.projection[1][1], screen, measure, placedLabels_);
  UiItem& text = labelText_;
  text.kind = UiItem::Kind::Text;
  for (const PlacedLabel& placed : placedLabels_) {
    text.text = placed.label->text;
    text.pixelSize = placed.pixelSize;
    text.rect = placed.rect;
    const FontAtlas::Sheet& sheet = layoutText(text, font_, screen, glyphs_);
    if (glyphs_.empty()) continue;
    useTexture(fontTexture(sheet));
    const Color ring{0.05f, 0.05f, 0.08f, 0.9f * placed.label->color.a};
    const float r = std::max(1.0f, placed.pixelSize * 0.06f);
    for (const glm::vec2 d : {glm::vec2(-r, 0), glm::vec2(r, 0), glm::vec2(0, -r), glm::vec2(0, r), glm::vec2(-r, -r) * 0.7f,
                              glm::vec2(r, -r) * 0.7f, glm::vec2(-r, r) * 0.7f, glm::vec2(r, r) * 0.7f})
      addGlyphs(d, ring);
    addGlyphs({0, 0}, placed.label->color);
  }
}

void GlRenderer::addGlyphs(glm::vec2 offset, const Color& c) {
  for (const GlyphQuad& g : glyphs_)
    addQuad(g.corners.x + offset.x, g.corners.y + offset.y, g.corners.z + offset.x, g.corners.w + offset.y, g.uv, c, UiMode::Glyph);
}

void GlRenderer::addQuad(float x0, float y0, float x1, float y1, glm::vec4 uv, const Color& c, UiMode mode) {
  if (uiBatches_.empty()) uiBatches_.push_back({0, 0, 0});
  const float m = static_cast<float>(mode);
  const UiVertex a{x0, y0, uv.x, uv.y, c.r, c.g, c.b, c.a, m}, b{x1, y0, uv.z, uv.y, c.r, c.g, c.b, c.a, m},
      d{x1, y1, uv.z, uv.w, c.r, c.g, c.b, c.a, m}, e{x0, y1, uv.x, uv.w, c.r, c.g, c.b, c.a, m};
  uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
  uiBatches_.back().count += 6;
}

// The quads that follow sample `texture`: the current run goes on if it has none of its own yet.
void GlRenderer::useTexture(unsigned texture) {
  if (!uiBatches_.empty() && (uiBatches_.back().texture == texture || uiBatches_.back().texture == 0)) {
    uiBatches_.back().texture = texture;
    return;
  }
  uiBatches_.push_back({texture, static_cast<int>(uiVertices_.size()), 0});
}

void GlRenderer::drawUi(const std::vector<UiItem>& items, glm::vec2 screen) {
  for (const UiItem& item : items) {
    if (item.kind == UiItem::Kind::Text) {
      addText(item, screen);
      continue;
    }
    if (item.texture.key) useTexture(textureFor(item.texture));
    if (item.rect.z <= 0 || item.rect.w <= 0) continue;
    addQuad(item.rect.x, item.rect.y, item.rect.x + item.rect.z, item.rect.y + item.rect.w, item.uv, item.color,
            item.texture.key ? UiMode::Tinted : UiMode::Plain);
  }
  if (uiVertices_.empty()) return;
  useProgram(uiShader_);
  if (screen != uiScreen_) {
    glUniform2f(uiShader_.uniform("uScreen"), screen.x, screen.y);
    uiScreen_ = screen;
  }
  bindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(), GL_STREAM_DRAW);
  for (const UiBatch& batch : uiBatches_) {
    if (batch.count == 0) continue;
    bindTexture(batch.texture ? batch.texture : white_);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++drawCalls_;
  }
}

void GlRenderer::addText(const UiItem& item, glm::vec2 screen) {
  const FontAtlas::Sheet& sheet = layoutText(item, font_, screen, glyphs_);
  if (glyphs_.empty()) return;
  useTexture(fontTexture(sheet));
  addGlyphs({0, 0}, item.color);
}

void GlRenderer::bindTexture(unsigned texture) {
  if (texture == texture_) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  texture_ = texture;
}

// A new texture is left bound.
unsigned GlRenderer::textureFor(const TextureView& t) {
  GpuTexture& g = textures_[t.key];
  if (g.id && g.version == t.version) return g.id;
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = texture_ = makeTexture(t.width, t.height, GL_RGBA, t.rgba);
  g.version = t.version;
  return g.id;
}

unsigned GlRenderer::fontTexture(const FontAtlas::Sheet& sheet) {
  unsigned& id = fontTextures_[&sheet];
  if (!id) id = texture_ = makeTexture(sheet.width, sheet.height, GL_RED, sheet.pixels.data());
  return id;
}

}  // namespace engine
