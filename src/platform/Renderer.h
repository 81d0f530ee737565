#pragma once
// Draws the object's mesh (its MeshFilter) with a material instance of its own, so a colour
// change on one tower never tints another. Data only: the front end draws every enabled renderer
// of an object active in the tree.
#include <vector>

#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/FieldRegistry.h"
#include "platform/Material.h"

namespace vessar::platform {

class SceneObject;

class Renderer final : public Component {
  VESSAR_COMPONENT(Renderer)
  VESSAR_LIVE_LIST(Renderer)

 public:
  Material material;
  bool castShadows = true;

  static void DescribeFields(FieldList<Renderer>& f);

  // Every renderer of the object and its children, inactive ones included.
  static void CollectInTree(const SceneObject& root, std::vector<Renderer*>& out);
  // Enables or disables every renderer below (and on) `root`.
  static void SetEnabledInTree(const SceneObject& root, bool enabled);
};

}  // namespace vessar::platform
