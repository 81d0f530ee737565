#pragma once
// A mesh made while the game runs, out of the shapes that mesh filters name: each part is one
// shape (a built-in primitive or a named model) placed by a matrix in the mesh's own space.
// Data only, like the shapes themselves: the front end builds the geometry of every part into
// one buffer and draws the mesh in one call.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/Math.h"

namespace vessar::platform {

enum class Primitive;
class MeshFilter;
class Transform;

using Mat4 = glm::mat4;

struct MeshPart {
  Primitive primitive;
  std::string model;  // primitive None: the model's name
  float innerRadius = 0.8f;
  float angle = 60.0f;
  Mat4 transform{1.0f};
};

class Mesh {
 public:
  std::vector<MeshPart> parts;

  // One source mesh and where it goes in the combined one.
  struct CombineEntry {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1.0f};
  };
  // Replaces the parts with those of every entry, each placed by its entry's matrix.
  void CombineMeshes(const std::vector<CombineEntry>& entries);

  // The shape a filter shows as a mesh: its run-time mesh, else its primitive or model as one
  // part; null when it shows nothing.
  static std::shared_ptr<const Mesh> Of(const MeshFilter& filter);
};

// Local to world: position, rotation and scale of the transform in the world.
Mat4 LocalToWorld(const Transform& transform);

}  // namespace vessar::platform
