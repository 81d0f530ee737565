#pragma once
// Scene helpers for towers and the build manager. None of them touches the root itself.
#include <vector>

#include "platform/Math.h"

namespace vessar::platform {
class Renderer;
class SceneObject;
class Transform;
}  // namespace vessar::platform

namespace vessar {

class Utility {
 public:
  Utility() = delete;
  // Component-wise product of the local scales of the transform and all its parents.
  static platform::Vec3 GetWorldScale(const platform::Transform& transform);
  // The renderers of every descendant of root, inactive ones included.
  static void CollectChildRenderers(const platform::SceneObject& root, std::vector<platform::Renderer*>& out);
  static void DisableAllChildRendererRecursively(const platform::SceneObject& root);
  static void EnbleAllChildRendererRecursively(const platform::SceneObject& root);
  static void DestroyColliderRecursively(const platform::SceneObject& root);
};

}  // namespace vessar
