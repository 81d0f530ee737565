/*
 * Walks a transform hierarchy for scales, renderers and colliders; the renderer and collider
 * helpers start at the children, so the root's own components stay as they are.
 */
#include "units/Utility.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

// Multiplies up the parent chain and ignores rotation: a local scale of 2 under a parent of 3
// gives 6.
platform::Vec3 Utility::GetWorldScale(const platform::Transform& transform) {
  platform::Vec3 scale(1.0f);
  for (const platform::Transform* t = &transform; t; t = t->parent()) scale *= t->localScale();
  return scale;
}

// Appends to `out` without clearing it.
void Utility::CollectChildRenderers(const platform::SceneObject& root, std::vector<platform::Renderer*>& out) {
  const platform::Transform& t = root.transform();
  for (int i = 0; i < t.numChildren(); ++i) platform::Renderer::CollectInTree(t.child(i)->object(), out);
}

void Utility::DisableAllChildRendererRecursively(const platform::SceneObject& root) {
  std::vector<platform::Renderer*> renderers;
  CollectChildRenderers(root, renderers);
  for (platform::Renderer* r : renderers) r->SetEnabled(false);
}

// Switches on renderers that were already off before a disable call too, since no earlier state is
// kept.
void Utility::EnbleAllChildRendererRecursively(const platform::SceneObject& root) {
  std::vector<platform::Renderer*> renderers;
  CollectChildRenderers(root, renderers);
  for (platform::Renderer* r : renderers) r->SetEnabled(true);
}

// Gathers first and destroys afterwards, so the walk does not run over a changing tree.
void Utility::DestroyColliderRecursively(const platform::SceneObject& root) {
  const platform::Transform& t = root.transform();
  std::vector<platform::Collider*> colliders;
  for (int i = 0; i < t.numChildren(); ++i) t.child(i)->object().FindAllInChildren<platform::Collider>(colliders, true);
  for (platform::Collider* c : colliders) c->engine().Destroy(c);
}

}  // namespace vessar
