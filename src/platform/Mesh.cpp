/*
 * Turns what mesh filters show into lists of placed parts and merges them; a null from Of is an
 * entry that CombineMeshes skips.
 */
#include "platform/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/MeshFilter.h"
#include "platform/Transform.h"

namespace vessar::platform {

void Mesh::CombineMeshes(const std::vector<CombineEntry>& entries) {
  std::vector<MeshPart> combined;
  for (const CombineEntry& entry : entries) {
    if (!entry.mesh) continue;
    for (const MeshPart& part : entry.mesh->parts) {
      MeshPart placed = part;
      // The part's own matrix acts first: a part at x = 1 under an entry that scales by 2 lands at
      // x = 2.
      placed.transform = entry.transform * part.transform;
      combined.push_back(std::move(placed));
    }
  }
  // Replaced only after the loop, so an entry may name this very mesh.
  parts = std::move(combined);
}

std::shared_ptr<const Mesh> Mesh::Of(const MeshFilter& filter) {
  if (filter.sharedMesh) return filter.sharedMesh;
  if (filter.primitive == Primitive::None && filter.mesh.empty()) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->parts.push_back({filter.primitive, filter.primitive == Primitive::None ? filter.mesh.path : std::string(),
                         filter.innerRadius, filter.angle, Mat4(1.0f)});
  return mesh;
}

Mat4 LocalToWorld(const Transform& transform) {
  // Applied right to left: scale, then rotation, then position.
  return glm::translate(Mat4(1.0f), transform.position()) * glm::mat4_cast(transform.rotation()) *
         glm::scale(Mat4(1.0f), transform.worldScale());
}

}  // namespace vessar::platform
