#include "presentation/CombineMesh.h"

#include <memory>
#include <vector>

#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

using platform::Mesh;
using platform::MeshFilter;

void CombineMesh::OnFirstTick() {
  platform::Transform& t = transform();
  const platform::Quat localRotation = t.localRotation();
  // The object goes to the world's origin, unrotated, so that the children's matrices are the
  // combined mesh's own space; moving the children by its position first keeps them in place.
  const platform::Vec3 origin = t.position();
  for (platform::Transform* child : t.children()) child->SetPosition(child->position() + origin);
  t.SetPosition(platform::Vec3(0.0f));
  t.SetRotation(platform::Identity());

  std::vector<MeshFilter*> filters;
  object().FindAllInChildren<MeshFilter>(filters);  // the object's own first
  std::vector<Mesh::CombineEntry> entries;
  entries.reserve(filters.empty() ? 0 : filters.size() - 1);
  for (MeshFilter* filter : filters) {
    std::shared_ptr<const Mesh> mesh = Mesh::Of(*filter);
    if (!mesh) continue;
    entries.push_back({std::move(mesh), platform::LocalToWorld(filter->transform())});
    if (auto* renderer = filter->object().Get<platform::Renderer>()) renderer->SetEnabled(false);
  }

  if (MeshFilter* own = object().Get<MeshFilter>()) {
    auto combined = std::make_shared<Mesh>();
    combined->CombineMeshes(entries);
    own->sharedMesh = std::move(combined);
  }
  if (filters.size() > 1)
    if (auto* own = object().Get<platform::Renderer>())
      if (auto* first = filters[1]->object().Get<platform::Renderer>()) own->material = first->material;

  t.SetLocalRotation(localRotation);
}

}  // namespace vessar
