#pragma once
// The built-in meshes: no model files ship, so templates compose these. Each fits a unit box
// centred on the object (a sphere of diameter 1, a cylinder 1 wide and 1 tall); flat shapes
// (plane, disc, ring, sector) lie in the x-z plane facing up, the quad in the x-y plane facing
// -z (towards a camera that looks along +z). A sector opens around +z. Built on the CPU once.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/MeshFilter.h"

namespace vessar::platform {
class TerrainCollider;
}

namespace vessar::frontend {

struct MeshVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  platform::Vec2 uv;
  // A model's paint: rgb times the material's colour by alpha (1: tinted fully, as the built-in
  // shapes are; 0: the part keeps its own colour).
  platform::Color paint{1.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

// `innerRadius` (ring: fraction of the outer radius) and `angle` (sector: degrees) as on the
// MeshFilter; out-of-range values are clamped. Primitive::None gives an empty mesh.
MeshData BuildPrimitive(platform::Primitive primitive, float innerRadius = 0.8f, float angle = 60.0f);

// The height field's surface relative to the terrain's transform position, uv 1 per cell.
// A malformed grid gives an empty mesh.
MeshData BuildTerrain(const platform::TerrainCollider& terrain);

}  // namespace vessar::frontend
