#pragma once
// What one picture shows, gathered from the engine's data without touching the GPU: solid
// meshes in batches (one per mesh and material kind, each a list of instances that the renderer
// draws in one call), translucent meshes back to front, line renderers as camera-facing ribbons
// and particles as camera-facing quads. Rebuilt every displayed frame; its buffers and batches
// are kept, so steady play does not allocate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "frontend/Models.h"
#include "frontend/View.h"
#include "platform/Math.h"
#include "platform/MeshFilter.h"

namespace vessar::platform {
class Engine;
class LineRenderer;
class Material;
class ParticleEmitter;
class Renderer;
class TerrainCollider;
class Transform;
}  // namespace vessar::platform

namespace vessar::frontend {

// Which geometry an item uses: a built-in primitive with its shape values, a model of the front
// end's kit by name, or a terrain.
struct MeshKey {
  platform::Primitive primitive = platform::Primitive::Cube;
  float innerRadius = 0.0f;  // rings only
  float angle = 0.0f;        // sectors only
  const platform::TerrainCollider* terrain = nullptr;
  std::string model;  // primitive None: a model's name ("Models/...")
  std::shared_ptr<const platform::Mesh> combined;  // a mesh made at run time, in place of the above
  bool operator==(const MeshKey&) const = default;
};

// The build-platform grid: a texture the front end draws itself (no image files ship). Named in a
// material's "_MainTex" slot; the slot's scale is the number of cells across and along, so that
// the texture repeats once per cell, and its offset shifts the lines.
inline constexpr const char* kGridTexture = "Textures/Grid";
// A line whose material is this texture is a road: a flat band on the ground, draped over a
// terrain's hills, drawn worn (darker ruts, ragged edges) by the front end itself.
inline constexpr const char* kRoadTexture = "Textures/Road";

// One drawn copy of a mesh, as the vertex shader reads it: the model transform's rows (world =
// row · (local, 1)), the colour, and the normal's transform as a per-axis factor: for a model
// R·S the normal goes by R·S⁻¹ = (R·S)·S⁻², so the shader scales the normal by 1/S² and applies
// the model's own linear part, and nothing is inverted.
struct Instance {
  glm::vec4 rows[3];
  platform::Color color{1.0f};
  // w: 1 unlit, 2 a ghost (its colour over every part), -1 the level's ground (grass and
  // soil), -2 a build platform (paving stones)
  glm::vec4 normalScale{1.0f, 1.0f, 1.0f, 0.0f};

  platform::Vec3 position() const { return {rows[0].w, rows[1].w, rows[2].w}; }
};

// How a batch's instances are shaded besides their colour.
struct Look {
  bool grid = false;               // drawn with the grid texture
  platform::Vec2 gridScale{1.0f};  // repeats across the mesh's texture coordinates
  platform::Vec2 gridOffset{0.0f};
  bool castShadows = true;  // into the sun's depth map
  bool operator==(const Look&) const = default;
};

struct Batch {
  MeshKey mesh;
  Look look;
  Motion motion = Motion::None;  // a model's walk or hover
  std::vector<Instance> instances;  // solid ones
};

// A translucent instance waits for the far-to-near order; it names its batch for the mesh.
struct TranslucentItem {
  Instance instance;
  std::uint32_t batch = 0;
  float distance = 0.0f;  // from the eye
};

// Effects (lines, particles) are quads: four vertices each, drawn blended.
struct EffectVertex {
  platform::Vec3 position;
  platform::Color color;
  platform::Vec2 uv;  // particles fade out towards the quad's edge; a line's u runs 0..1 along it, scrolled
  float stripes = 0.0f;  // a textured line's bands along its length (its material's texture); 0: plain; below 0: road
};

class DrawList {
 public:
  static constexpr float kLineStripes = 6.0f;
  // The ghost's colours, over every part of the tower, its own paints too.
  static constexpr platform::Color kGhost{0.7f, 0.95f, 1.0f, 0.6f};
  static constexpr platform::Color kGhostRefused{1.0f, 0.22f, 0.16f, 0.6f};

  void Build(const platform::Engine& engine, const View& view);

  // Every batch seen so far (a scene's own meshes only while the scene shows them); the ones
  // with no instances this picture are skipped when drawn.
  std::vector<Batch> batches;
  std::vector<TranslucentItem> translucent;  // by batch, each far to near (SortTranslucent)
  std::vector<EffectVertex> lineQuads;
  std::vector<EffectVertex> roadQuads;  // drawn on the ground, before creeps' shadows
  std::vector<EffectVertex> particleQuads;
  // A soft round shadow under each creep, on a unit plane (its uv the disc): thousands of
  // walking creeps stay out of the sun's depth map.
  std::vector<Instance> blobs;

  // Solid instances over all batches.
  std::size_t SolidCount() const;
  // The batch of a mesh and look, made on first use.
  std::uint32_t BatchOf(const MeshKey& mesh, const Look& look);

 private:
  void AddRenderer(const platform::Renderer& renderer, const View& view);
  void AddLine(const platform::LineRenderer& line, const View& view);
  void AddRoad(const platform::LineRenderer& line);
  // The highest ground under a point: the terrains' heights, or none (-infinity).
  float GroundUnder(const platform::Vec3& at) const;
  void AddParticles(const platform::ParticleEmitter& emitter, const View& view);
  void AddBlobs(const platform::Engine& engine);
  void SortTranslucent();
  void DropGoneBatches();
  // How far a walking or hovering model's part is lifted in this picture.
  float MotionLift(Motion motion, const platform::Transform& part);
  float LiftOf(Motion motion, const platform::Transform* root) const;
  void ExtendGround();
  void ExtendTerrain();
  void FindGhost();
  void AddPlatformRims();

  // The batches used last, newest first: a creep's parts follow each other, so the next
  // renderer's batch is nearly always among them.
  static constexpr int kRecent = 8;
  std::uint32_t recent_[kRecent] = {};
  float time_ = 0.0f;  // game time of the picture: motion stands still while the game is paused
  const platform::Transform* liftRoot_ = nullptr;  // the last root lifted, and by how much
  Motion liftMotion_ = Motion::None;
  float lift_ = 0.0f;
  // The tower being placed (a build manager's sample on show) is drawn as a translucent ghost,
  // red when its tile is refused.
  const platform::Transform* ghost_ = nullptr;
  bool ghostRefused_ = false;
  std::vector<const platform::TerrainCollider*> terrains_;  // drawn this picture
  std::vector<Instance> platforms_;                         // build platforms' planes, this picture
  std::vector<const platform::Renderer*> renderers_;  // this picture's, in the live list's order
  std::vector<std::uint32_t> rank_, start_;           // per batch: its translucent order, its place
  std::vector<TranslucentItem> sorted_;
  std::vector<std::uint8_t> used_;  // per batch: drawn last picture
};

// The material colour a renderer shows: "_Color" times "_TintColor" (a stun or slow tint).
platform::Color ShownColor(const platform::Material& material);

// The instance of a transform: its position and its world matrix's rotation and scale.
Instance InstanceOf(const platform::Vec3& position, const glm::mat3& linear, const platform::Color& color, bool unlit);
// The instance of a position, rotation and per-axis scale.
Instance InstanceOf(const platform::Vec3& position, const platform::Quat& rotation, const platform::Vec3& scale,
                    const platform::Color& color, bool unlit);

}  // namespace vessar::frontend
