/*
 * Bakes each part's matrix into its vertices and appends them to shared lists, so the result needs
 * no transform per part; a mesh without parts gives empty lists.
 */
#include "frontend/CombinedMesh.h"

#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "frontend/Models.h"
#include "platform/MeshFilter.h"

namespace vessar::frontend {

MeshData BuildCombined(const platform::Mesh& mesh) {
  MeshData combined;
  for (const platform::MeshPart& part : mesh.parts) {
    const MeshData shape = part.primitive == platform::Primitive::None
                               ? BuildModel(part.model)
                               : BuildPrimitive(part.primitive, part.innerRadius, part.angle);
    // Normals go by the inverse transpose, so that a scaled part still lights right.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    // Taken before this part's vertices are added: its indices count from 0, so after a part of 24
    // vertices index 3 becomes 27.
    const auto first = static_cast<std::uint32_t>(combined.vertices.size());
    for (MeshVertex v : shape.vertices) {
      v.position = platform::Vec3(part.transform * glm::vec4(v.position, 1.0f));
      const platform::Vec3 n = normalMatrix * v.normal;
      const float length = glm::length(n);
      // A normal flattened to almost nothing keeps its old direction instead of being divided by
      // nearly zero.
      v.normal = length > 1e-8f ? n / length : v.normal;
      combined.vertices.push_back(v);
    }
    for (std::uint32_t index : shape.indices) combined.indices.push_back(first + index);
  }
  return combined;
}

}  // namespace vessar::frontend
