#pragma once
// What one picture shows, gathered from the engine's data without touching the GPU: solid
// meshes, translucent ones sorted back to front, line renderers as camera-facing ribbons and
// particles as camera-facing quads. Rebuilt every displayed frame; its buffers are kept, so steady
// play does not allocate.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "frontend/View.h"
#include "platform/Math.h"
#include "platform/MeshFilter.h"

namespace vessar::platform {
class Engine;
class LineRenderer;
class Material;
class ParticleEmitter;
class Renderer;
class SceneObject;
class TerrainCollider;
}  // namespace vessar::platform

namespace vessar::frontend {

// Which geometry an item uses: a built-in primitive with its shape values, or a terrain.
struct MeshKey {
  platform::Primitive primitive = platform::Primitive::Cube;
  float innerRadius = 0.0f;  // rings only
  float angle = 0.0f;        // sectors only
  const platform::TerrainCollider* terrain = nullptr;
  bool operator==(const MeshKey&) const = default;
};

// The build-platform grid: a texture the front end draws itself (no image files ship). Named in a
// material's "_MainTex" slot; the slot's scale is the number of cells across and along, so that
// the texture repeats once per cell, and its offset shifts the lines.
inline constexpr const char* kGridTexture = "Textures/Grid";

struct DrawItem {
  glm::mat4 model{1.0f};
  platform::Color color{1.0f};
  MeshKey mesh;
  bool unlit = false;
  bool grid = false;             // drawn with the grid texture
  platform::Vec2 gridScale{1.0f};  // repeats across the mesh's texture coordinates
  platform::Vec2 gridOffset{0.0f};
  float distance = 0.0f;  // from the eye, for the translucent order
};

// Effects (lines, particles) are quads: four vertices each, drawn blended.
struct EffectVertex {
  platform::Vec3 position;
  platform::Color color;
  platform::Vec2 uv;  // particles fade out towards the quad's edge; a line's u runs 0..1 along it, scrolled
  float stripes = 0.0f;  // a textured line's bands along its length (its material's texture); 0: plain
};

class DrawList {
 public:
  static constexpr float kLineStripes = 6.0f;

  void Build(const platform::Engine& engine, const View& view);

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> translucent;  // far to near
  std::vector<EffectVertex> lineQuads;
  std::vector<EffectVertex> particleQuads;

 private:
  void AddRenderer(const platform::Renderer& renderer, const platform::MeshFilter* filter,
                   const platform::TerrainCollider* terrain, const View& view);
  void AddLine(const platform::LineRenderer& line, const View& view);
  void AddParticles(const platform::ParticleEmitter& emitter, const View& view);
};

// The material colour a renderer shows: "_Color" times "_TintColor" (a stun or slow tint).
platform::Color ShownColor(const platform::Material& material);

}  // namespace vessar::frontend
