#pragma once
// Draws one picture with OpenGL 3.3 core (and nothing OpenGL ES 3.0 lacks): the sky's gradient,
// the sun's depth map, solid meshes lit by the sun (shadowed, filtered) and a sky/ground ambient
// in linear colour, soft shadows under creeps, translucent meshes back to front, line ribbons and
// particles blended, all fogged towards the horizon; then screen quads on top. Meshes are drawn
// instanced: one call per batch of the draw list, whatever the number of copies. The 3D picture
// is multisampled in a framebuffer of its own and resolved into the window's; a driver without
// multisampling, or a software one, gets an edge-smoothing pass instead.
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/DrawList.h"
#include "frontend/MeshCache.h"
#include "frontend/ScreenQuad.h"
#include "frontend/Shader.h"
#include "frontend/View.h"

namespace vessar::frontend {

class TextAtlas;

class Renderer {
 public:
  // The picture's background where no camera says otherwise.
  static constexpr platform::Color kSky{0.55f, 0.74f, 0.92f, 1.0f};
  static constexpr int kShadowMapSize = 2048;
  static constexpr int kWantedSamples = 4;

  // Needs a current GL context; throws when a shader does not build.
  explicit Renderer(const TextAtlas& atlas);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the sky from `background` (its zenith), `backdrop` (solid screen quads: the stars)
  // over it, then the scene, into a viewport of width × height pixels of the window.
  void DrawScene(const DrawList& list, const View& view, int width, int height,
                 const platform::Color& background = kSky, const std::vector<ScreenQuad>& backdrop = {});
  // Blurs what is drawn so far by a ScreenBlur size (0 none .. 2 strongest), under the interface.
  void BlurPicture(float size, int width, int height);
  // Quads over the scene, sampled from the glyph atlas (text) or, with `solid`, plain colour.
  void DrawScreenQuads(const std::vector<ScreenQuad>& quads, bool solid, int width, int height);

  // Draw calls since the last DrawScene began (the scene's and the quads' after it).
  int drawCalls() const { return drawCalls_; }
  // Meshes on the GPU now (the shared shapes and the scene's own), and the scene's own alone.
  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t sceneMeshCount() const { return meshes_.sceneMeshes(); }
  // Samples per pixel of the 3D picture: 1 where the driver has no multisampling.
  int samples() const { return samples_; }

 private:
  void UploadInstances(const DrawList& list);
  void DrawBatches(const DrawList& list, bool shadowPass);
  void DrawTranslucent(const DrawList& list);
  void DrawInstances(const MeshKey& mesh, std::size_t first, std::size_t count);
  void DrawShadowMap(const DrawList& list, const View& view);
  void DrawSky(const View& view, const platform::Color& zenith);
  void DrawEffects(const std::vector<EffectVertex>& quads, bool round, const View& view);
  void EnsureQuadIndices(std::size_t quads);
  void EnsurePicture(int width, int height);
  void CopyPicture(int width, int height);
  void SetFog(const Shader& shader) const;
  void NoCulling();
  // The lit program a batch is drawn with: what its meshes need and no more.
  const Shader& LitFor(const Batch& batch) const;
  void SetLitUniforms(const Shader& shader, const View& view);
  // Uses `shader` unless it is in use already; sets a grid batch's cells on the ground's.
  void UseFor(const Batch& batch);
  const Shader* inUse_ = nullptr;
  bool culling_ = false;  // back faces culled (the kit's closed models)

  MeshCache meshes_;
  // The lit programs: the plain one (shadowed), the ground's (grass, paving, grid), the crowd's
  // (no shadow taps) and the creeps' round shadows.
  std::unique_ptr<Shader> lit_, ground_, crowd_, blob_;
  std::unique_ptr<Shader> shadow_, effect_, sky_, overlay_, blur_, smooth_;
  GLuint screenArray_ = 0, screenBuffer_ = 0;  // two triangles over the whole picture
  GLuint pictureTexture_ = 0;  // a copy of the picture for the full-picture passes
  int pictureWidth_ = 0, pictureHeight_ = 0;
  GLuint effectArray_ = 0, effectBuffer_ = 0;
  GLuint overlayArray_ = 0, overlayBuffer_ = 0;
  GLuint quadIndices_ = 0;
  std::size_t quadIndexCapacity_ = 0;  // in quads
  GLuint atlasTexture_ = 0, whiteTexture_ = 0;
  std::vector<float> overlayVertices_;

  // Instances of this picture, batch after batch, then the translucent ones in their order.
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<Instance> staged_;
  std::vector<std::size_t> batchFirst_;  // where each batch's instances start in staged_
  std::size_t translucentFirst_ = 0;
  MeshKey blobMesh_;

  // The sun's depth map and the matrix into it.
  GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
  glm::mat4 sunMatrix_{1.0f};
  platform::Vec3 fogColor_{0.0f};
  glm::vec4 fog_{1e6f, 2e6f, 0.0f, 0.0f};

  // The 3D picture: multisampled colour, or where there is no multisampling a texture that the
  // smoothing pass reads.
  int samples_ = 1;
  GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0, sceneTexture_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;

  int drawCalls_ = 0;
};

}  // namespace vessar::frontend
