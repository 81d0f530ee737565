/*
 * Turns a draw list into OpenGL calls, one picture at a time. DrawScene copies the list's
 * instances into one buffer, and the sun's depth pass and the visible passes then read runs of it
 * by index. The scene goes into a framebuffer of its own, which is resolved or smoothed into
 * framebuffer 0; BlurPicture and the interface's DrawScreenQuads come after that. Two members
 * mirror GL state, inUse_ (the lit program) and culling_, so code that changes the program or the
 * culling behind them must reset them, or a later draw skips a switch it needs.
 */
#include "frontend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/ShaderSources.h"
#include "frontend/TextAtlas.h"

namespace vessar::frontend {
namespace {

using platform::Vec3;

// The sun: high in the south-west, so tops are bright and north and east faces darker; warm,
// with a cool sky and a darker, greener bounce from the ground.
const Vec3 kToSun = glm::normalize(Vec3(-0.45f, 1.0f, -0.6f));
const Vec3 kSunColor{1.05f, 0.96f, 0.84f};
const Vec3 kSkyAmbient{0.36f, 0.42f, 0.52f};
const Vec3 kGroundAmbient{0.20f, 0.19f, 0.15f};

// Makes a one-byte-per-pixel texture, read through the red channel, and leaves it bound. There are
// no mipmaps, so the minifying filter has to be set: GL's default one expects them and would leave
// the texture incomplete.
GLuint MakeTexture(int width, int height, const unsigned char* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed without padding. GL assumes rows aligned to 4 bytes by default, which would
  // read past the single byte of the 1 × 1 white texture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// With a buffer bound, glVertexAttribPointer takes a byte offset into it, passed as a pointer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Where the view's centre line meets the ground (y = 0), and how far that is: the fog and the
// sun's depth map follow what the camera looks at, so a zoom keeps both in proportion.
float FocusDistance(const View& view) {
  // The height divided by the fall per unit of view direction: an eye at y = 20 with forward.y =
  // -0.5 gives 40. Level and upward views would divide by almost nothing or give a negative
  // distance, so they take the fixed 60 below. An eye under the ground comes out negative here and
  // is clamped to 2.
  if (view.forward.y < -0.05f) return std::clamp(view.eye.y / -view.forward.y, 2.0f, 400.0f);
  return 60.0f;
}

}  // namespace

// Four of the programs come from the same lit sources and differ only in the define put in front.
// Vertex layouts, fixed textures and the depth map are made here once; the scene's framebuffer and
// the picture copy depend on the window's size and wait for EnsurePicture and CopyPicture.
Renderer::Renderer(const TextAtlas& atlas)
    : lit_(std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment, "lit")),
      ground_(std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment, "ground", "#define GROUND\n")),
      crowd_(std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment, "crowd", "#define CROWD\n")),
      blob_(std::make_unique<Shader>(shaders::kLitVertex, shaders::kLitFragment, "blob", "#define BLOB\n")),
      shadow_(std::make_unique<Shader>(shaders::kShadowVertex, shaders::kShadowFragment, "shadow")),
      effect_(std::make_unique<Shader>(shaders::kEffectVertex, shaders::kEffectFragment, "effect")),
      sky_(std::make_unique<Shader>(shaders::kSkyVertex, shaders::kSkyFragment, "sky")),
      overlay_(std::make_unique<Shader>(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay")),
      blur_(std::make_unique<Shader>(shaders::kPictureVertex, shaders::kBlurFragment, "blur")),
      smooth_(std::make_unique<Shader>(shaders::kPictureVertex, shaders::kSmoothFragment, "smooth")) {
  glGenBuffers(1, &quadIndices_);
  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &effectArray_);
  glGenBuffers(1, &effectBuffer_);
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(EffectVertex, stripes)));
  // The element buffer binding is stored in the vertex array, so it must be made while
  // effectArray_ is bound. The buffer is still empty here; EnsureQuadIndices fills it before the
  // first indexed quad is drawn.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);

  glGenVertexArrays(1, &overlayArray_);
  glGenBuffers(1, &overlayBuffer_);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  // Eight floats a vertex: position (2), texture coordinates (2), colour (4). DrawScreenQuads
  // writes them in this order, so the two must change together.
  const auto overlayStride = static_cast<GLsizei>(8 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride, Offset(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride, Offset(4 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBindVertexArray(0);

  glGenVertexArrays(1, &screenArray_);
  glGenBuffers(1, &screenBuffer_);
  glBindVertexArray(screenArray_);
  glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
  // Two triangles in clip coordinates, covering -1 to 1 both ways. They run counter-clockwise, so
  // they would count as back faces under the clockwise culling DrawInstances sets for closed
  // models.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  glBindVertexArray(0);

  atlasTexture_ = MakeTexture(TextAtlas::kSize, TextAtlas::kSize, atlas.bitmap().data());
  // One full-value pixel, so plain-colour quads can go through the same overlay program as text.
  const unsigned char white = 255;
  whiteTexture_ = MakeTexture(1, 1, &white);

  // The sun's depth map, compared in the lookup (hardware filtering of the comparison).
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth but no colour, so drawing and reading of colour are switched off; a
  // draw buffer that names an empty attachment would leave it incomplete. The setting belongs to
  // the framebuffer and is made once.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // A software renderer shades every sample on the CPU: its multisampling costs more than the
  // whole picture, so it gets the smoothing pass, as a driver without multisampling does.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // glGetString may return null, which must not reach std::string's constructor.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  const bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos ||
                        renderer.find("SwiftShader") != std::string::npos;
  // A driver limit of 8 gives 4 samples, a limit of 2 gives 2, and a limit of 1 or a software
  // renderer gives 1. The value 1 also selects the smoothing path in EnsurePicture and DrawScene.
  samples_ = maxSamples >= 2 && !software ? std::min(kWantedSamples, static_cast<int>(maxSamples)) : 1;
  blobMesh_.primitive = platform::Primitive::Plane;
}

// The context must still be current. Objects that were never made, such as the scene's framebuffer
// when no picture was drawn, are still 0, and GL ignores deleting 0.
Renderer::~Renderer() {
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &pictureTexture_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteFramebuffers(1, &sceneFramebuffer_);
  glDeleteRenderbuffers(1, &sceneColor_);
  glDeleteRenderbuffers(1, &sceneDepth_);
  glDeleteTextures(1, &sceneTexture_);
  glDeleteBuffers(1, &screenBuffer_);
  glDeleteVertexArrays(1, &screenArray_);
  glDeleteBuffers(1, &effectBuffer_);
  glDeleteBuffers(1, &overlayBuffer_);
  glDeleteBuffers(1, &quadIndices_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &effectArray_);
  glDeleteVertexArrays(1, &overlayArray_);
}

// Grows the shared index buffer to hold at least `quads` quads, by doubling: a request for 3000
// after 1024 gives 4096. It never shrinks, and the pattern is the same for all quads, so a rebuild
// happens only on growth. A rebuild leaves no vertex array bound, so callers must bind theirs
// afterwards.
void Renderer::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  std::size_t capacity = std::max<std::size_t>(1024, quadIndexCapacity_);
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    // Quad q owns vertices 4q to 4q + 3, listed around its edge: quad 2 becomes 8, 9, 10 and 8,
    // 10, 11.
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

// Gives the scene's framebuffer storage of this size and does nothing while the size stays the
// same. The GL names are kept over a resize and only their storage is replaced. When it does work
// it ends with framebuffer 0 bound, so the caller binds the scene's one afterwards.
void Renderer::EnsurePicture(int width, int height) {
  if (sceneFramebuffer_ && sceneWidth_ == width && sceneHeight_ == height) return;
  if (!sceneFramebuffer_) {
    glGenFramebuffers(1, &sceneFramebuffer_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
    glGenTextures(1, &sceneTexture_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  if (samples_ > 1) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // Colour and depth must have the same number of samples or the framebuffer is incomplete; 0 asks
  // for plain storage to match the texture used without multisampling.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  // A driver that lists samples but cannot put them in a framebuffer gets the smoothing pass.
  if (samples_ > 1 && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // The change is lasting: later pictures take the smoothing path too. The depth buffer is still
    // bound, so the next call replaces its storage with a single-sample one, and the texture below
    // takes over the colour attachment.
    samples_ = 1;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
  }
  if (samples_ <= 1) {
    // The smoothing pass reads the picture as a texture: drawn straight into one, no copy.
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  sceneWidth_ = width;
  sceneHeight_ = height;
}

// Uniforms go to the program in use, so `shader` must have been put in use before this is called.
void Renderer::SetFog(const Shader& shader) const {
  glUniform4fv(shader.Uniform("uFog"), 1, glm::value_ptr(fog_));
  glUniform3fv(shader.Uniform("uFogColor"), 1, glm::value_ptr(fogColor_));
}

// Lays out the picture's instances as batches, then translucent items, then blobs. Batches of 3
// and 2 instances give batchFirst_ {0, 3} and translucentFirst_ 5; with 4 translucent items the
// blobs start at 9. The draw methods compute their starts from this layout, so it must run on the
// same list before they do.
void Renderer::UploadInstances(const DrawList& list) {
  staged_.clear();
  batchFirst_.resize(list.batches.size());
  for (std::size_t b = 0; b < list.batches.size(); ++b) {
    batchFirst_[b] = staged_.size();
    staged_.insert(staged_.end(), list.batches[b].instances.begin(), list.batches[b].instances.end());
  }
  translucentFirst_ = staged_.size();
  // The list's order is kept, because DrawTranslucent takes item i from translucentFirst_ + i.
  for (const TranslucentItem& item : list.translucent) staged_.push_back(item.instance);
  staged_.insert(staged_.end(), list.blobs.begin(), list.blobs.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = staged_.size() * sizeof(Instance);
  // Orphaned each picture, so the driver need not wait for the last one's draws.
  instanceCapacity_ = std::max(bytes, instanceCapacity_);
  // Passing no data at the largest size so far gives the buffer fresh storage; the instances are
  // then copied into its front.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staged_.data());
}

// Draws `count` copies of a mesh from the instances starting at `first` in the uploaded buffer.
// The program, blending and depth state are the caller's. An empty run or a mesh without indices
// costs no draw call and leaves the culling state alone.
void Renderer::DrawInstances(const MeshKey& key, std::size_t first, std::size_t count) {
  if (count == 0) return;
  const GpuMesh& mesh = meshes_.Get(key);
  if (mesh.indexCount == 0) return;
  // The kit's models are closed and wound outwards (clockwise on the screen, the engine's frame
  // being left-handed): their far sides need neither set-up nor pixels. Flat shapes are seen
  // from both sides.
  const bool closed = key.primitive == platform::Primitive::None && !key.combined && !key.terrain;
  // The GL state is touched only when the kind of mesh changes, which works as long as culling_
  // matches what GL has.
  if (closed != culling_) {
    if (closed) {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CW);
      glCullFace(GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
    culling_ = closed;
  }
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The instance attributes point at this run of the picture's instance buffer.
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // OpenGL 3.3 has no draw call that starts at a given instance, so the attributes are aimed at
  // the run's first byte instead. They are stored in the mesh's vertex array and still hold the
  // last run's offset, so they are set again for each draw.
  const std::size_t base = first * sizeof(Instance);
  // The first five vec4s of an Instance go to locations 3 to 7. For first = 5, location 4 starts
  // at 5 * sizeof(Instance) + 16 bytes. The divisor of 1 moves them on once per copy instead of
  // once per vertex.
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(3 + a);
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + a * sizeof(glm::vec4)));
    glVertexAttribDivisor(3 + a, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
}

// The ground test comes first, so a plane or a grid batch gets the ground program even when it
// casts no shadow.
const Shader& Renderer::LitFor(const Batch& batch) const {
  if (batch.mesh.terrain || batch.mesh.primitive == platform::Primitive::Plane || batch.look.grid) return *ground_;
  // What casts no shadow is the crowd (creeps, their shields): small, many, and moving.
  return batch.look.castShadows ? *lit_ : *crowd_;
}

void Renderer::UseFor(const Batch& batch) {
  const Shader& shader = LitFor(batch);
  if (&shader != inUse_) {
    shader.Use();
    inUse_ = &shader;
  }
  // uGrid keeps its value in the program between draws, so it is written for each ground batch;
  // the zeros stop a grid from carrying over to the next plain one.
  if (&shader != ground_.get()) return;
  if (batch.look.grid)
    glUniform4f(ground_->Uniform("uGrid"), batch.look.gridScale.x, batch.look.gridScale.y, batch.look.gridOffset.x,
                batch.look.gridOffset.y);
  else
    glUniform4f(ground_->Uniform("uGrid"), 0.0f, 0.0f, 0.0f, 0.0f);
}

// Draws the solid batches for either pass. In the shadow pass the caller has already put the depth
// program in use and batches that cast no shadow are left out; otherwise UseFor picks the program.
// Batches without instances are skipped before that, so they cause no program switch.
void Renderer::DrawBatches(const DrawList& list, bool shadowPass) {
  for (std::size_t b = 0; b < list.batches.size(); ++b) {
    const Batch& batch = list.batches[b];
    if (batch.instances.empty()) continue;
    if (shadowPass) {
      if (!batch.look.castShadows) continue;
    } else {
      UseFor(batch);
    }
    DrawInstances(batch.mesh, batchFirst_[b], batch.instances.size());
  }
}

void Renderer::DrawTranslucent(const DrawList& list) {
  // Far to near; neighbours of one batch share a call.
  std::size_t i = 0;
  while (i < list.translucent.size()) {
    // Only adjacent items are joined, so the depth order survives: batches 2, 2, 5, 2 make three
    // calls, of 2, 1 and 1 instances.
    std::size_t j = i + 1;
    while (j < list.translucent.size() && list.translucent[j].batch == list.translucent[i].batch) ++j;
    const Batch& batch = list.batches[list.translucent[i].batch];
    UseFor(batch);
    DrawInstances(batch.mesh, translucentFirst_ + i, j - i);
    i = j;
  }
}

// Each program holds its own uniforms, so this runs for all four lit programs in each picture,
// after DrawShadowMap has set sunMatrix_. It changes the program without updating inUse_;
// DrawScene clears that afterwards.
void Renderer::SetLitUniforms(const Shader& shader, const View& view) {
  shader.Use();
  SetFog(shader);
  glUniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
  glUniformMatrix4fv(shader.Uniform("uSunMatrix"), 1, GL_FALSE, glm::value_ptr(sunMatrix_));
  glUniform3fv(shader.Uniform("uEye"), 1, glm::value_ptr(view.eye));
  glUniform3fv(shader.Uniform("uToSun"), 1, glm::value_ptr(kToSun));
  glUniform3fv(shader.Uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
  glUniform3fv(shader.Uniform("uSkyAmbient"), 1, glm::value_ptr(kSkyAmbient));
  glUniform3fv(shader.Uniform("uGroundAmbient"), 1, glm::value_ptr(kGroundAmbient));
  // Texture unit 1, where DrawScene binds the depth map; unit 0 stays free for the other passes.
  glUniform1i(shader.Uniform("uShadowMap"), 1);
  const float texel = 1.0f / static_cast<float>(kShadowMapSize);
  glUniform2f(shader.Uniform("uShadowTexel"), texel, texel);
}

// Fills the depth map with the solid batches that cast shadows and keeps the matrix for the lit
// programs. Translucent meshes and blobs are not drawn into it. It leaves its own framebuffer and
// viewport set, so the caller must set both again.
void Renderer::DrawShadowMap(const DrawList& list, const View& view) {
  // An orthographic box from the sun around what the camera looks at, moved in whole texels so
  // that the shadows' edges do not crawl as the camera pans.
  const float focus = FocusDistance(view);
  const Vec3 centre = view.eye + view.forward * focus;
  // A focus of 40 gives a radius of 56: a box 112 units wide, or about 0.055 units per texel of
  // the 2048-wide map. The limits keep the box from shrinking to nothing close up or spreading the
  // texels too thin far out.
  const float radius = std::clamp(focus * 1.4f, 8.0f, 250.0f);
  // The sun's eye stands two radii from the centre and the far plane lies at four, so the box
  // reaches about two radii to either side of the centre along the light.
  const glm::mat4 look = glm::lookAtRH(centre + kToSun * radius * 2.0f, centre, Vec3(0.0f, 1.0f, 0.0f));
  const glm::mat4 box = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
  glm::mat4 matrix = box * look;
  const glm::vec4 origin = matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // Clip space runs from -1 to 1, so one unit is half the map: 1024 texels. The world's origin is
  // rounded to a whole texel and the whole matrix shifted by the difference. An origin at x = 0.3
  // lies at texel 307.2, goes to 307 and shifts everything by about -0.0002.
  const float texels = 0.5f * static_cast<float>(kShadowMapSize);
  const glm::vec2 snapped = glm::round(glm::vec2(origin) * texels) / texels;
  matrix = glm::translate(glm::mat4(1.0f), Vec3(snapped - glm::vec2(origin), 0.0f)) * matrix;
  sunMatrix_ = matrix;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // A clear obeys the depth mask, so this relies on depth writes being on, as DrawScene leaves
  // them at its end.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the sun, more on steep slopes, so that a lit
  // surface does not shadow itself through rounding.
  glPolygonOffset(1.5f, 3.0f);
  shadow_->Use();
  glUniformMatrix4fv(shadow_->Uniform("uSunMatrix"), 1, GL_FALSE, glm::value_ptr(sunMatrix_));
  DrawBatches(list, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets GL and culling_ together without checking the old value, which also brings them back into
// step.
void Renderer::NoCulling() {
  glDisable(GL_CULL_FACE);
  culling_ = false;
}

void Renderer::DrawSky(const View& view, const platform::Color& zenith) {
  NoCulling();
  // At the far plane: it passes the depth test only where nothing was drawn.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is exactly the far plane's, so a strict "less" would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  // inUse_ is not told of this change, so it has to be cleared before the next UseFor; DrawScene
  // does that on both of its paths.
  sky_->Use();
  SetFog(*sky_);
  const glm::mat4 inverse = glm::inverse(view.viewProjection());  // once a picture
  glUniformMatrix4fv(sky_->Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(sky_->Uniform("uZenith"), zenith.x, zenith.y, zenith.z);
  glBindVertexArray(screenArray_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
}

void Renderer::DrawScene(const DrawList& list, const View& view, int width, int height,
                         const platform::Color& background, const std::vector<ScreenQuad>& backdrop) {
  drawCalls_ = 0;
  // The horizon is a paler, hazier version of the camera's sky colour; the fog takes it on, so
  // the ground's far edge melts into the sky.
  const Vec3 sky(background);
  const Vec3 zenith = sky * Vec3(0.72f, 0.82f, 0.98f);
  // The haze is scaled by the sky's brightest channel, so a black sky stays black. The default sky
  // (0.55, 0.74, 0.92) gives a horizon of about (0.69, 0.80, 0.91).
  fogColor_ = glm::mix(sky, Vec3(0.93f, 0.95f, 0.97f) * glm::max(sky.x, glm::max(sky.y, sky.z)), 0.45f);
  const float focus = FocusDistance(view);
  // Both distances grow with the focus: a focus of 40 gives 80 and 200.
  fog_ = {focus * 2.0f, focus * 5.0f, 0.0f, 0.0f};

  // Both the shadow pass and the visible passes read this buffer and its offsets, so it is filled
  // before either.
  UploadInstances(list);
  NoCulling();
  DrawShadowMap(list, view);

  EnsurePicture(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glViewport(0, 0, width, height);
  glClearColor(fogColor_.x, fogColor_.y, fogColor_.z, 1.0f);
  // Depth writes must be on before the clear, or the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Behind a star field the sky goes first (the stars are screen quads that the scene covers);
  // otherwise after the solid meshes, where the depth test leaves only what shows of it.
  if (!backdrop.empty()) {
    DrawSky(view, {zenith, 1.0f});
    DrawScreenQuads(backdrop, true, width, height);  // no depth written: the scene covers it
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  // A backdrop leaves blending on, so the state for solid meshes is set here whichever way the sky
  // was drawn.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  for (const Shader* shader : {lit_.get(), ground_.get(), crowd_.get(), blob_.get()}) SetLitUniforms(*shader, view);
  // The loop above left the last lit program in use, so the first batch must choose its own.
  inUse_ = nullptr;
  DrawBatches(list, false);
  if (backdrop.empty()) DrawSky(view, {zenith, 1.0f});

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // What follows is still hidden by solid meshes but writes no depth, so blended surfaces do not
  // cut each other out and their drawing order decides the result.
  glDepthMask(GL_FALSE);
  // Roads lie on the ground, under the creeps' shadows.
  if (!list.roadQuads.empty()) DrawEffects(list.roadQuads, false, view);
  // Soft shadows under creeps lie on the ground, pulled towards the eye so the ground never wins.
  if (!list.blobs.empty()) {
    blob_->Use();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    // The blobs lie behind the translucent instances in the buffer, hence the sum.
    DrawInstances(blobMesh_, translucentFirst_ + list.translucent.size(), list.blobs.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // blob_ was put in use directly, so the first translucent batch has to select its program
  // afresh.
  inUse_ = nullptr;
  DrawTranslucent(list);
  DrawEffects(list.lineQuads, false, view);
  DrawEffects(list.particleQuads, true, view);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  NoCulling();
  meshes_.ReleaseUnused();

  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // This copy also merges the samples. GL requires both rectangles to have the same size for
    // that.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The window's own depth buffer plays no part in the scene, so it must not reject the
    // full-picture triangles.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    smooth_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glUniform1i(smooth_->Uniform("uPicture"), 0);
    glBindVertexArray(screenArray_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
  }
}

// Draws world-space quads, four vertices each in order around the edge; a leftover of fewer than
// four is not drawn, so 10 vertices make 2 quads. Blending and depth state come from the caller,
// and `round` only sets a uniform.
void Renderer::DrawEffects(const std::vector<EffectVertex>& vertices, bool round, const View& view) {
  if (vertices.empty()) return;
  const std::size_t quads = vertices.size() / 4;
  // Comes before effectArray_ is bound, because growing the indices unbinds the vertex array.
  EnsureQuadIndices(quads);
  NoCulling();
  inUse_ = nullptr;
  effect_->Use();
  SetFog(*effect_);
  glUniformMatrix4fv(effect_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
  glUniform3fv(effect_->Uniform("uEye"), 1, glm::value_ptr(view.eye));
  glUniform1f(effect_->Uniform("uRound"), round ? 1.0f : 0.0f);
  glBindVertexArray(effectArray_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

// Copies the framebuffer bound for reading into a texture and leaves it bound on unit 0, where
// BlurPicture samples it. Storage is made anew only when the size changes.
void Renderer::CopyPicture(int width, int height) {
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
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glViewport(0, 0, width, height);
}

// A picture cannot be read and drawn over at the same time with defined results, so the blur reads
// a copy and writes to the framebuffer. The early return also keeps the divisions below from
// meeting a zero size.
void Renderer::BlurPicture(float size, int width, int height) {
  if (size <= 0.0f || width <= 0 || height <= 0) return;
  CopyPicture(width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  blur_->Use();
  glUniform1i(blur_->Uniform("uPicture"), 0);
  // Size 2, the strongest, spreads the samples over about 1.5 % of the picture's height.
  const float step = size * 0.004f * static_cast<float>(height);
  // Dividing by each side makes the step the same number of pixels both ways: size 2 on a 2000 ×
  // 1000 picture is 8 pixels, or 0.004 across and 0.008 down.
  glUniform2f(blur_->Uniform("uStep"), step / static_cast<float>(width), step / static_cast<float>(height));
  glBindVertexArray(screenArray_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++drawCalls_;
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

// Draws into whichever framebuffer is bound: the scene's for the backdrop, the window's for the
// interface. Depth is not tested, so later quads cover earlier ones, and the whole list goes out
// in one call.
void Renderer::DrawScreenQuads(const std::vector<ScreenQuad>& quads, bool solid, int width, int height) {
  if (quads.empty()) return;
  EnsureQuadIndices(quads.size());
  NoCulling();
  inUse_ = nullptr;
  // Clearing keeps the memory, so repeated pictures of similar size need no new allocation.
  overlayVertices_.clear();
  for (const ScreenQuad& q : quads) {
    // The corners go around the quad, as the shared index pattern expects; with its colour
    // repeated at each corner a quad takes 32 floats.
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
  ++drawCalls_;
  glBindVertexArray(0);
  // Depth testing is switched back on, but blending stays on and the overlay program stays in use.
  glEnable(GL_DEPTH_TEST);
}

}  // namespace vessar::frontend
