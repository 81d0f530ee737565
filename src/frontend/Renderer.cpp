/*
 * Builds a picture in layers: DrawScene clears, lays down the backdrop, then draws opaque meshes,
 * translucent meshes, ribbons and particles; BlurPicture can soften the result, and
 * DrawScreenQuads draws over it. Ribbons, particles and screen quads share one index buffer, which
 * EnsureQuadIndices grows, and upload their vertices afresh for each draw. DrawItems and
 * DrawEffects rely on the blend and depth state that DrawScene has set, so they work only inside
 * it. The GL context must be current from construction to destruction, since both ends make GL
 * calls.
 */
#include "frontend/Renderer.h"

#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "frontend/TextAtlas.h"

namespace vessar::frontend {
namespace {

// GLSL 3.30 core; the same bodies compile as GLSL ES 3.00 with another version line.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// With uAmbient at 0.42 a face turned from the sun keeps 0.42 of its colour and one facing it gets
// 1.0; uUnlit at 1 skips the shading. A grid line covers the outer 0.04 of a cell on each side and
// darkens the colour to 0.55. With 4 cells across, uv 0.5 becomes fract(2.0) = 0, which is on a
// line, while uv 0.625 becomes 0.5, a cell's middle.
constexpr const char* kLitFragment = R"(#version 330 core
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uToSun;
uniform float uAmbient;
uniform float uUnlit;
uniform vec4 uGrid;  // cells across and along, offset; zero cells: no grid
out vec4 fragColor;
void main() {
  float lambert = max(dot(normalize(vNormal), uToSun), 0.0);
  float light = mix(uAmbient + (1.0 - uAmbient) * lambert, 1.0, uUnlit);
  // The build-platform grid: a darker line at every cell's edge, one texture repeat per cell.
  vec2 cell = fract(vUv * uGrid.xy + uGrid.zw);
  vec2 toEdge = min(cell, 1.0 - cell);
  float line = uGrid.x > 0.0 ? 1.0 - step(0.04, min(toEdge.x, toEdge.y)) : 0.0;
  fragColor = vec4(uColor.rgb * light * (1.0 - 0.45 * line), uColor.a);
}
)";

// There is no model matrix: effect vertices arrive in world space. Colour and stripe count travel
// with each vertex, so one draw call can hold many different ribbons or particles.
constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aStripes;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out float vStripes;
void main() {
  vColor = aColor;
  vUv = aUv;
  vStripes = aStripes;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vStripes is the number of bands per unit of vUv.x. At 4 the band peaks at 1.0 where vUv.x is 0
// or 0.25 and falls to 0.1 at 0.125, which leaves 0.64 of the colour and a tenth of the alpha
// there. With uRound at 1 the band no longer affects alpha: the disc is full out to 0.6 of its
// radius and fades to nothing at the rim.
constexpr const char* kEffectFragment = R"(#version 330 core
precision mediump float;
in vec4 vColor;
in vec2 vUv;
in float vStripes;
uniform float uRound;
out vec4 fragColor;
void main() {
  // Particles are soft discs; ribbons are solid, a textured one banded along its length.
  float edge = 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
  float band = vStripes > 0.0 ? 0.55 + 0.45 * cos(6.2831853 * vStripes * vUv.x) : 1.0;
  fragColor = vec4(vColor.rgb * mix(1.0, 0.6 + 0.4 * band, step(0.5, vStripes)), vColor.a * mix(band, edge, uRound));
}
)";

// Maps pixels to clip space: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. Both
// count y upwards, so nothing is flipped.
constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// The screen blur: the picture copied into a texture and drawn back over itself, each pixel the
// mean of a 5×5 grid of samples `uStep` pixels apart.
constexpr const char* kBlurVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Samples beyond the border repeat the edge pixels, because the picture texture is clamped, so the
// divisor stays 25 there too. The output is opaque and replaces what it covers.
constexpr const char* kBlurFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) sum += texture(uPicture, vUv + vec2(float(x), float(y)) * uStep).rgb;
  fragColor = vec4(sum / 25.0, 1.0);
}
)";

// The sun: high in the south-west, so tops are bright and north and east faces darker.
const platform::Vec3 kToSun = glm::normalize(platform::Vec3(-0.45f, 1.0f, -0.6f));

// Makes a one-channel texture from tightly packed bytes and leaves it bound; the caller owns the
// name.
GLuint MakeTexture(int width, int height, const unsigned char* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows follow each other without padding. The default alignment of 4 would misread rows whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  // No mipmaps are uploaded, so the minifying filter must be one that needs none; the default
  // would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// Attribute offsets are passed as pointers but count bytes from the start of the bound vertex
// buffer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

// The shaders are built in the initialiser list, before the body creates any buffer or texture, so
// a shader that throws leaves none of those behind.
Renderer::Renderer(const TextAtlas& atlas)
    : lit_(std::make_unique<Shader>(kLitVertex, kLitFragment, "lit")),
      effect_(std::make_unique<Shader>(kEffectVertex, kEffectFragment, "effect")),
      overlay_(std::make_unique<Shader>(kOverlayVertex, kOverlayFragment, "overlay")),
      blur_(std::make_unique<Shader>(kBlurVertex, kBlurFragment, "blur")) {
  // Only the name is made here. The contents come with the first EnsureQuadIndices call that asks
  // for at least one quad.
  glGenBuffers(1, &quadIndices_);

  glGenVertexArrays(1, &effectArray_);
  glGenBuffers(1, &effectBuffer_);
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  // The attribute numbers below must match the layout locations in kEffectVertex, and the
  // component counts must match EffectVertex.
  const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, stripes)));
  // The element buffer binding is stored in the bound vertex array, so this must come while
  // effectArray_ is bound. The overlay array records the same buffer, and refilling it serves
  // both.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);

  glGenVertexArrays(1, &overlayArray_);
  glGenBuffers(1, &overlayBuffer_);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  // Eight floats a vertex: position in 0 and 1, uv in 2 and 3, colour in 4 to 7. DrawScreenQuads
  // writes them in this order.
  const auto overlayStride = static_cast<GLsizei>(8 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride, Offset(4 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  // Unbound so that later buffer bindings cannot alter the overlay array's recorded state.
  glBindVertexArray(0);

  glGenVertexArrays(1, &blurArray_);
  glGenBuffers(1, &blurBuffer_);
  glBindVertexArray(blurArray_);
  glBindBuffer(GL_ARRAY_BUFFER, blurBuffer_);
  // Two triangles that cover the whole of clip space; they never change, so they are uploaded
  // once.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  glBindVertexArray(0);

  atlasTexture_ = MakeTexture(TextAtlas::kSize, TextAtlas::kSize, atlas.bitmap().data());
  // One full texel lets solid quads use the same shader as text.
  const unsigned char white = 255;
  whiteTexture_ = MakeTexture(1, 1, &white);
}

// Needs the context still current. The shaders and the mesh cache are members and go after this
// body has run. Deleting the name 0 is ignored, so a pictureTexture_ that was never made does no
// harm.
Renderer::~Renderer() {
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &pictureTexture_);
  glDeleteBuffers(1, &blurBuffer_);
  glDeleteVertexArrays(1, &blurArray_);
  glDeleteBuffers(1, &effectBuffer_);
  glDeleteBuffers(1, &overlayBuffer_);
  glDeleteBuffers(1, &quadIndices_);
  glDeleteVertexArrays(1, &effectArray_);
  glDeleteVertexArrays(1, &overlayArray_);
}

// Makes the shared index buffer hold at least `quads` quads; it never shrinks. When it grows it
// leaves no vertex array bound, so callers must call it before they bind their own.
void Renderer::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  // Doubling from 1024 keeps rebuilds rare: 1500 quads give a capacity of 2048, and a later 3000
  // gives 4096.
  std::size_t capacity = std::max<std::size_t>(1024, quadIndexCapacity_);
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  // Each quad has four vertices in order round its edge, split along the diagonal from the first
  // to the third. Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // The index buffer is part of both vertex arrays' state; bind it through one of them.
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  quadIndexCapacity_ = capacity;
}

// The order of the passes matters: opaque meshes fill the depth buffer first, and the blended
// passes then test against it. It ends with depth writes on and blending enabled.
void Renderer::DrawScene(const DrawList& list, const View& view, int width, int height,
                         const platform::Color& background, const std::vector<ScreenQuad>& backdrop) {
  glViewport(0, 0, width, height);
  glClearColor(background.x, background.y, background.z, background.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // This pass turns the depth test off, and without the test GL writes no depth. It also enables
  // blending, which is why the opaque pass below switches it off again.
  DrawScreenQuads(backdrop, true, width, height);  // no depth written: the scene covers it
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Flat shapes (planes, discs, rings) are seen from both sides.
  glDisable(GL_CULL_FACE);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // glUniform calls act on the program in use, so this comes before the uniforms. They stay set in
  // the program and serve both DrawItems calls.
  lit_->Use();
  glUniformMatrix4fv(lit_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
  glUniform3fv(lit_->Uniform("uToSun"), 1, glm::value_ptr(kToSun));
  glUniform1f(lit_->Uniform("uAmbient"), kAmbient);
  DrawItems(list.opaque, view);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but do not hide each other, so their order in
  // the list decides how they mix.
  glDepthMask(GL_FALSE);
  DrawItems(list.translucent, view);
  // DrawEffects switches to the effect program, so both calls must follow the last DrawItems.
  DrawEffects(list.lineQuads, false, view);
  DrawEffects(list.particleQuads, true, view);
  // glClear obeys the depth mask: left off, the next frame's clear would keep the old depth
  // values.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Expects lit_ in use with its camera and light uniforms set. Draws in list order, one call per
// item, and sorts nothing itself.
void Renderer::DrawItems(const std::vector<DrawItem>& items, const View& /*view*/) {
  const GLint model = lit_->Uniform("uModel");
  const GLint normalMatrix = lit_->Uniform("uNormalMatrix");
  const GLint color = lit_->Uniform("uColor");
  const GLint unlit = lit_->Uniform("uUnlit");
  const GLint grid = lit_->Uniform("uGrid");
  for (const DrawItem& item : items) {
    const GpuMesh& mesh = meshes_.Get(item.mesh);
    if (mesh.indexCount == 0) continue;
    // The inverse transpose keeps normals perpendicular under uneven scale. With a scale of (2, 1,
    // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), while the model matrix would tilt it the wrong
    // way; the fragment shader restores unit length.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform4fv(color, 1, glm::value_ptr(item.color));
    glUniform1f(unlit, item.unlit ? 1.0f : 0.0f);
    // Both branches set the uniform, because it would otherwise keep the previous item's grid.
    if (item.grid)
      glUniform4f(grid, item.gridScale.x, item.gridScale.y, item.gridOffset.x, item.gridOffset.y);
    else
      glUniform4f(grid, 0.0f, 0.0f, 0.0f, 0.0f);
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

// Takes four vertices per quad; a remainder of fewer than four is uploaded but not drawn. `round`
// picks soft discs over ribbons.
void Renderer::DrawEffects(const std::vector<EffectVertex>& vertices, bool round, const View& view) {
  if (vertices.empty()) return;
  const std::size_t quads = vertices.size() / 4;
  EnsureQuadIndices(quads);
  effect_->Use();
  glUniformMatrix4fv(effect_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
  glUniform1f(effect_->Uniform("uRound"), round ? 1.0f : 0.0f);
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  // Replacing the whole store lets the driver hand out fresh memory instead of waiting for an
  // earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
}

// Does nothing for a size of zero or less or an empty picture. It leaves blending off and the
// depth test on.
void Renderer::BlurPicture(float size, int width, int height) {
  if (size <= 0.0f || width <= 0 || height <= 0) return;
  // The texture's storage is kept between calls and specified again only when the picture's size
  // changes.
  if (!pictureTexture_ || pictureWidth_ != width || pictureHeight_ != height) {
    if (!pictureTexture_) glGenTextures(1, &pictureTexture_);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pictureWidth_ = width;
    pictureHeight_ = height;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, pictureTexture_);
  // Copies from the framebuffer bound for reading, starting at its bottom-left corner. The copy is
  // needed because the pass below writes to the picture while it samples it.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  blur_->Use();
  glUniform1i(blur_->Uniform("uPicture"), 0);
  // Size 2, the strongest, spreads the samples over about 1.5 % of the picture's height.
  const float step = size * 0.004f * static_cast<float>(height);
  // Turns the pixel step into texture units per axis, so the blur is equally wide both ways. At
  // 1920 × 1080 and size 1 the step is 4.32 pixels, or 0.00225 across and 0.004 up.
  glUniform2f(blur_->Uniform("uStep"), step / static_cast<float>(width), step / static_cast<float>(height));
  glBindVertexArray(blurArray_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

// Batches the quads into one draw call, in list order, so later quads cover earlier ones. It sets
// its own viewport, blending and program and can therefore follow any other pass.
void Renderer::DrawScreenQuads(const std::vector<ScreenQuad>& quads, bool solid, int width, int height) {
  if (quads.empty()) return;
  EnsureQuadIndices(quads.size());
  overlayVertices_.clear();
  for (const ScreenQuad& q : quads) {
    // The corners run round the quad from the bottom left, the order the shared indices expect.
    const float corners[4][4] = {{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y},
                                 {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y},
                                 {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y},
                                 {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y}};
    for (const auto& c : corners)
      overlayVertices_.insert(overlayVertices_.end(), {c[0], c[1], c[2], c[3], q.color.x, q.color.y, q.color.z, q.color.w});
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  overlay_->Use();
  glUniform2f(overlay_->Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(overlay_->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, solid ? whiteTexture_ : atlasTexture_);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(float)),
               overlayVertices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace vessar::frontend
