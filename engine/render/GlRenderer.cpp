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

// One program for every mesh, so a frame switches programs only for the UI: a flat mesh (aFlat
// 1) lights each triangle by its last vertex's normal alone, a smooth one by the normal across it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModelRow0;
layout(location = 3) in vec4 aModelRow1;
layout(location = 4) in vec4 aModelRow2;
layout(location = 5) in vec4 aColor;
layout(location = 6) in float aFlat;
uniform mat4 uViewProj;
out vec3 vNormal;
flat out vec3 vFlatNormal;
flat out float vFlat;
out vec4 vColor;
void main() {
  mat4 model = transpose(mat4(aModelRow0, aModelRow1, aModelRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
  vNormal = mat3(model) * aNormal;
  vFlatNormal = vNormal;
  vFlat = aFlat;
  vColor = aColor;
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
flat in vec3 vFlatNormal;
flat in float vFlat;
in vec4 vColor;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 fragColor;
void main() {
  float light = max(dot(normalize(vFlat > 0.5 ? vFlatNormal : vNormal), -uLightDir), 0.0);
  fragColor = vec4(vColor.rgb * (uAmbient + (1.0 - uAmbient) * light), vColor.a);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
flat out int vUnit;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  int code = int(aCode + 0.5);
  vUnit = code / 4;
  vMode = code - vUnit * 4;
}
)";

// Mode 0: an RGBA texture tinted by the colour; 1: glyph coverage in the red channel; 2: the
// colour alone, so plain rectangles draw among any texture's items. A sampler array takes only
// constant indices, hence the switch; none of the textures has mipmaps, so level 0 is what
// texture() would read too.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
flat in int vUnit;
uniform sampler2D uTextures[8];
out vec4 fragColor;
#define UNIT(i) case i: return textureLod(uTextures[i], vUv, 0.0);
vec4 texel() {
  switch (vUnit) { UNIT(0) UNIT(1) UNIT(2) UNIT(3) UNIT(4) UNIT(5) UNIT(6) UNIT(7) }
  return vec4(1.0);
}
void main() {
  if (vMode == 2) {
    fragColor = vColor;
    return;
  }
  vec4 t = texel();
  fragColor = vMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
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

GlRenderer::MeshBuffers GlRenderer::upload(const MeshData& mesh, std::size_t& nextRegion) {
  MeshBuffers m;
  m.bounds = boundsOf(mesh);
  m.closed = mesh.closed;
  const float flat = mesh.flat ? 1.0f : 0.0f;
  std::vector<float> interleaved;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v)
    interleaved.insert(interleaved.end(), {mesh.positions[v].x, mesh.positions[v].y, mesh.positions[v].z, mesh.normals[v].x,
                                           mesh.normals[v].y, mesh.normals[v].z, flat});
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.indices);
  m.indexCount = static_cast<int>(mesh.indices.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    m.region[static_cast<std::size_t>(pass)] = nextRegion++;
    unsigned& vao = m.vao[static_cast<std::size_t>(pass)];
    glGenVertexArrays(1, &vao);
    regionVaos_.push_back(vao);
    glBindVertexArray(vao);
    constexpr GLsizei stride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    if (pass == 0)
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)), mesh.indices.data(), GL_STATIC_DRAW);
    // The instance rows are pointed at the frame's upload once it has room (pointVertexArray).
    for (GLuint attribute = 2; attribute <= 5; ++attribute) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribDivisor(attribute, 1);
    }
  }
  return m;
}

GlRenderer::GlRenderer(const std::string& fontPath)
    : font_(fontPath),
      meshShader_(kMeshVertex, kMeshFragment),
      uiShader_(kUiVertex, kUiFragment) {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  cpuRasteriser_ = name && std::string_view(name).find("llvmpipe") != std::string_view::npos;
  std::size_t regions = 0;
  for (int i = 0; i < kMeshCount; ++i) {
    const auto shape = static_cast<Mesh>(i);
    for (int level = 0; level < detailLevels(shape); ++level)
      meshes_[static_cast<std::size_t>(i)].push_back(upload(buildMesh(shape, level), regions));
  }
  meshRegions_ = regions;
  uiRegion_ = regions++;
  counts_.resize(regions);
  std::vector<std::size_t> strides(uiRegion_, sizeof(MeshInstance));
  strides.push_back(sizeof(UiVertex));
  frameUpload_.emplace(std::move(strides));
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  for (GLuint attribute = 0; attribute <= 3; ++attribute) glEnableVertexAttribArray(attribute);
  glBindVertexArray(0);
  // The one GL_ARRAY_BUFFER from here on: nothing else binds one, so it is bound for good.
  glGenBuffers(1, &streamVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // What never changes from frame to frame is set once.
  meshShader_.use();
  meshShader_.set("uLightDir", glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f)));
  meshShader_.set("uAmbient", 0.45f);
  uiShader_.use();
  std::array<GLint, kUiTextureUnits> units;
  for (int unit = 0; unit < kUiTextureUnits; ++unit) units[static_cast<std::size_t>(unit)] = unit;
  glUniform1iv(uiShader_.uniform("uTextures"), kUiTextureUnits, units.data());
  program_ = uiShader_.id();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderer::~GlRenderer() {
  for (auto& levels : meshes_)
    for (auto& m : levels) {
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
      glDeleteVertexArrays(kPasses, m.vao.data());
    }
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [sheet, id] : fontTextures_) glDeleteTextures(1, &id);
}

void GlRenderer::draw(const DrawList& list, int width, int height) {
  drawCalls_ = instancesDrawn_ = 0;
  ++frame_;
  // Nothing else draws with this context, so what was set last frame still holds.
  if (const glm::ivec2 size{width, height}; size != viewport_) {
    glViewport(0, 0, width, height);
    viewport_ = size;
  }
  if (const Color bg{list.camera.background.r, list.camera.background.g, list.camera.background.b, 1}; bg != clearColor_) {
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    clearColor_ = bg;
  }
  const glm::mat4 viewProj = list.camera.projection * list.camera.view;
  const MeshView view{Frustum(viewProj), viewProj, list.camera.projection[1][1] * static_cast<float>(height) / 2};
  const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  uiVertices_.clear();
  uiBatches_.clear();
  addLabels(list, viewProj, screen);
  addUi(list.ui, screen);
  gatherMeshes(list, view);
  uploadFrame();

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  drawPass(kOpaque, viewProj, true);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  drawPass(kTransparent, viewProj, false);  // a see-through solid shows its far side
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  setCulling(false);
  drawUi(screen);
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

// Instances go straight into the upload. A region that turns out too small has its instances
// counted but not kept: the regions that grow then move, and the frame is gathered again.
void GlRenderer::gatherMeshes(const DrawList& list, const MeshView& view) {
  FrameUpload& upload = *frameUpload_;
  counts_[uiRegion_] = uiVertices_.size();
  for (;;) {
    std::fill(counts_.begin(), counts_.begin() + static_cast<std::ptrdiff_t>(meshRegions_), 0);
    gatherPass(list.opaque, view, kOpaque);
    gatherPass(list.transparent, view, kTransparent);
    const std::span<const std::size_t> moved = upload.fit(counts_);
    if (moved.empty()) return;
    for (std::size_t region : moved) pointVertexArray(region);
    // The UI's vertices are written after this; instances already put stayed where they were.
    if (std::all_of(moved.begin(), moved.end(), [this](std::size_t r) { return r == uiRegion_; })) return;
  }
}

void GlRenderer::gatherPass(const std::array<std::vector<MeshInstance>, kMeshCount>& lists, const MeshView& view, Pass pass) {
  FrameUpload& upload = *frameUpload_;
  for (int i = 0; i < kMeshCount; ++i) {
    const std::vector<MeshBuffers>& levels = meshes_[static_cast<std::size_t>(i)];
    bool mirrored = false;
    for (const MeshInstance& m : lists[static_cast<std::size_t>(i)])
      if (const glm::mat4 model = m.model(); !view.frustum.outside(model, levels.front().bounds)) {
        const int level = levels.size() > 1 ? roundDetailFor(projectedRadius(model, kRoundRadius, view.viewProjection, view.pixelsAtUnitDepth)) : 0;
        const std::size_t region = levels[static_cast<std::size_t>(level)].region[pass];
        if (const std::size_t n = counts_[region]++; n < upload.capacity(region)) upload.put(region, n, m);
        mirrored = mirrored || glm::determinant(glm::mat3(model)) < 0;
      }
    mirrored_[pass][static_cast<std::size_t>(i)] = mirrored;
  }
}

void GlRenderer::uploadFrame() {
  if (std::all_of(counts_.begin(), counts_.end(), [](std::size_t n) { return n == 0; })) return;
  FrameUpload& upload = *frameUpload_;
  upload.write(uiRegion_, uiVertices_);
  // A whole new store each frame: the driver can hand out fresh memory instead of waiting for
  // last frame's draws to finish reading the old one.
  const std::span<const std::byte> bytes = upload.bytes();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
}

// The vertex array that reads a region is pointed at it again whenever the region moves.
void GlRenderer::pointVertexArray(std::size_t region) {
  const auto at = [base = frameUpload_->offset(region)](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  if (region == uiRegion_) {
    bindVertexArray(uiVao_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(4 * sizeof(float)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(8 * sizeof(float)));
    return;
  }
  bindVertexArray(regionVaos_[region]);
  constexpr GLsizei stride = sizeof(MeshInstance);
  for (std::size_t row = 0; row < 3; ++row)
    glVertexAttribPointer(static_cast<GLuint>(2 + row), 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, rows) + row * sizeof(glm::vec4)));
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshInstance, color)));
}

void GlRenderer::drawPass(Pass pass, const glm::mat4& viewProjection, bool cullBackFaces) {
  for (int i = 0; i < kMeshCount; ++i) {
    const std::vector<MeshBuffers>& levels = meshes_[static_cast<std::size_t>(i)];
    if (std::none_of(levels.begin(), levels.end(), [&](const MeshBuffers& m) { return counts_[m.region[pass]] > 0; })) continue;
    // The back faces of an opaque solid are hidden behind its front ones, and culling them
    // halves what is rasterised. A mirrored instance turns its winding inside out, so its
    // mesh kind keeps both sides this frame.
    setCulling(cullBackFaces && levels.front().closed && !mirrored_[pass][static_cast<std::size_t>(i)]);
    useProgram(meshShader_);
    if (viewProj_ != viewProjection) {
      meshShader_.set("uViewProj", viewProjection);
      viewProj_ = viewProjection;
    }
    for (const MeshBuffers& mesh : levels) {
      const auto shown = static_cast<GLsizei>(counts_[mesh.region[pass]]);
      if (shown == 0) continue;
      bindVertexArray(mesh.vao[pass]);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, shown);
      ++drawCalls_;
      instancesDrawn_ += shown;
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
  if (uiBatches_.empty()) uiBatches_.push_back({0, 0});
  const float m = static_cast<float>((mode == UiMode::Plain ? 0 : uiUnit_) * 4 + static_cast<int>(mode));
  const UiVertex a{x0, y0, uv.x, uv.y, c.r, c.g, c.b, c.a, m}, b{x1, y0, uv.z, uv.y, c.r, c.g, c.b, c.a, m},
      d{x1, y1, uv.z, uv.w, c.r, c.g, c.b, c.a, m}, e{x0, y1, uv.x, uv.w, c.r, c.g, c.b, c.a, m};
  uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
  uiBatches_.back().count += 6;
}

// The quads that follow sample `texture`, on a unit of the current run: the one it is bound to
// already if that is free in the run, else the free unit drawn with longest ago. A run whose
// units are all taken ends there.
void GlRenderer::useTexture(unsigned texture) {
  if (uiBatches_.empty()) uiBatches_.push_back({0, 0});
  std::array<unsigned, kUiTextureUnits>& wanted = uiBatches_.back().textures;
  int pick = -1;
  for (int unit = 0; unit < kUiTextureUnits; ++unit) {
    const auto u = static_cast<std::size_t>(unit);
    if (wanted[u] == texture || (wanted[u] == 0 && unitTextures_[u] == texture)) {
      pick = unit;
      break;
    }
    if (wanted[u] == 0 && (pick < 0 || unitLastUsed_[u] < unitLastUsed_[static_cast<std::size_t>(pick)])) pick = unit;
  }
  if (pick < 0) {
    uiBatches_.push_back({static_cast<int>(uiVertices_.size()), 0});
    useTexture(texture);
    return;
  }
  wanted[static_cast<std::size_t>(pick)] = texture;
  uiUnit_ = pick;
}

void GlRenderer::addUi(const std::vector<UiItem>& items, glm::vec2 screen) {
  for (const UiItem& item : items) {
    if (item.kind == UiItem::Kind::Text) {
      addText(item, screen);
      continue;
    }
    if (item.rect.z <= 0 || item.rect.w <= 0) continue;
    if (item.texture.key) useTexture(textureFor(item.texture));
    addQuad(item.rect.x, item.rect.y, item.rect.x + item.rect.z, item.rect.y + item.rect.w, item.uv, item.color,
            item.texture.key ? UiMode::Tinted : UiMode::Plain);
  }
}

void GlRenderer::drawUi(glm::vec2 screen) {
  if (uiVertices_.empty()) return;
  useProgram(uiShader_);
  if (screen != uiScreen_) {
    glUniform2f(uiShader_.uniform("uScreen"), screen.x, screen.y);
    uiScreen_ = screen;
  }
  bindVertexArray(uiVao_);
  for (const UiBatch& batch : uiBatches_) {
    if (batch.count == 0) continue;
    for (int unit = 0; unit < kUiTextureUnits; ++unit)
      if (const unsigned t = batch.textures[static_cast<std::size_t>(unit)]) {
        bindTexture(unit, t);
        unitLastUsed_[static_cast<std::size_t>(unit)] = frame_;
      }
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

void GlRenderer::bindTexture(int unit, unsigned texture) {
  if (unitTextures_[static_cast<std::size_t>(unit)] == texture) return;
  if (unit != activeUnit_) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    activeUnit_ = unit;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  unitTextures_[static_cast<std::size_t>(unit)] = texture;
}

// A new texture is made on the active unit and left bound there.
unsigned GlRenderer::newTexture(int w, int h, unsigned format, const void* pixels) {
  const unsigned id = makeTexture(w, h, format, pixels);
  unitTextures_[static_cast<std::size_t>(activeUnit_)] = id;
  return id;
}

// A deleted texture leaves the units it was bound to.
void GlRenderer::forgetTexture(unsigned texture) {
  glDeleteTextures(1, &texture);
  for (unsigned& bound : unitTextures_)
    if (bound == texture) bound = 0;
}

unsigned GlRenderer::textureFor(const TextureView& t) {
  GpuTexture& g = textures_[t.key];
  if (g.id && g.version == t.version) return g.id;
  if (g.id) forgetTexture(g.id);
  g.id = newTexture(t.width, t.height, GL_RGBA, t.rgba);
  g.version = t.version;
  return g.id;
}

unsigned GlRenderer::fontTexture(const FontAtlas::Sheet& sheet) {
  unsigned& id = fontTextures_[&sheet];
  if (!id) id = newTexture(sheet.width, sheet.height, GL_RED, sheet.pixels.data());
  return id;
}

}  // namespace engine
