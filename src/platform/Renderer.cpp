/*
 * Lists the renderer's fields for the registry and switches renderers across a whole object tree
 * by way of a collected list.
 */
#include "platform/Renderer.h"

#include "platform/SceneObject.h"

namespace vessar::platform {

void Renderer::DescribeFields(FieldList<Renderer>& f) {
  f.Add("material", &Renderer::material, "how the surface looks");
  f.Add("castShadows", &Renderer::castShadows, "the object casts shadows");
}

void Renderer::CollectInTree(const SceneObject& root, std::vector<Renderer*>& out) {
  root.FindAllInChildren<Renderer>(out, true);
}

void Renderer::SetEnabledInTree(const SceneObject& root, bool enabled) {
  std::vector<Renderer*> renderers;
  // Inactive renderers are switched too, and SetEnabled runs only after the walk has ended.
  CollectInTree(root, renderers);
  for (Renderer* r : renderers) r->SetEnabled(enabled);
}

}  // namespace vessar::platform
