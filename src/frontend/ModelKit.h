#pragma once
// A small procedural model kit: bevelled boxes, lathed profiles and extruded outlines, each
// placed by an offset, a turn and a paint, merged into one mesh per model. Faces are flat
// (hard edges), the low-poly look; every triangle faces out. No model files ship: the front
// end's models (frontend/Models) are built from these.
#include <cstddef>
#include <vector>

#include "frontend/Primitives.h"
#include "platform/Math.h"

namespace vessar::frontend {

// How a part is coloured: `rgb` times the material's colour by `tint` (1: fully; 0: own colour).
struct Paint {
  platform::Vec3 rgb{1.0f};
  float tint = 1.0f;
};

// Where a part sits in the model: turned (the engine's Euler degrees: pitch, yaw, roll), then moved.
struct Place {
  platform::Vec3 at{0.0f};
  platform::Vec3 turnDegrees{0.0f};
};

class ModelKit {
 public:
  // A box of `size` with its edges cut at 45° by `bevel` (0: a plain box).
  void Box(const platform::Vec3& size, float bevel, const Place& place, const Paint& paint);
  // A profile of (radius, height) points turned around the part's y axis in `sides` steps; a
  // point of radius 0 closes the surface there.
  void Lathe(const std::vector<platform::Vec2>& profile, int sides, const Place& place, const Paint& paint);
  // A convex outline in the x-z plane raised from y = 0 to `height`, with caps.
  void Extrude(const std::vector<platform::Vec2>& outline, float height, const Place& place, const Paint& paint);

  std::size_t triangles() const { return mesh_.indices.size() / 3; }
  MeshData Take() { return std::move(mesh_); }

 private:
  // One flat polygon (convex, in order); turned to face away from `inside`.
  void Face(const std::vector<platform::Vec3>& points, const platform::Vec3& inside, const Place& place,
            const Paint& paint);

  MeshData mesh_;
};

}  // namespace vessar::frontend
