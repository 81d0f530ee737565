#pragma once
// Draws one picture with OpenGL 3.3 core (and nothing OpenGL ES 3.0 lacks): the sky, solid meshes
// with Lambert light from one sun plus ambient, translucent meshes back to front, line ribbons
// and particles blended, then screen quads on top. The screen-quad pass is where the user
// interface will be drawn: it takes quads and a texture, and knows nothing of text or widgets.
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
  static constexpr float kAmbient = 0.42f;

  // Needs a current GL context; throws when a shader does not build.
  explicit Renderer(const TextAtlas& atlas);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to `background`, draws `backdrop` (solid screen quads: the stars) behind everything,
  // then the scene, into a viewport of width × height pixels.
  void DrawScene(const DrawList& list, const View& view, int width, int height,
                 const platform::Color& background = kSky, const std::vector<ScreenQuad>& backdrop = {});
  // Blurs what is drawn so far by a ScreenBlur size (0 none .. 2 strongest), under the interface.
  void BlurPicture(float size, int width, int height);
  // Quads over the scene, sampled from the glyph atlas (text) or, with `solid`, plain colour.
  void DrawScreenQuads(const std::vector<ScreenQuad>& quads, bool solid, int width, int height);

 private:
  void DrawItems(const std::vector<DrawItem>& items, const View& view);
  void DrawEffects(const std::vector<EffectVertex>& quads, bool round, const View& view);
  void EnsureQuadIndices(std::size_t quads);

  MeshCache meshes_;
  std::unique_ptr<Shader> lit_, effect_, overlay_, blur_;
  GLuint blurArray_ = 0, blurBuffer_ = 0;
  GLuint pictureTexture_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  GLuint effectArray_ = 0, effectBuffer_ = 0;
  GLuint overlayArray_ = 0, overlayBuffer_ = 0;
  GLuint quadIndices_ = 0;
  std::size_t quadIndexCapacity_ = 0;  // in quads
  GLuint atlasTexture_ = 0, whiteTexture_ = 0;
  std::vector<float> overlayVertices_;
};

}  // namespace vessar::frontend
