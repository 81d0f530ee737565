#pragma once
// Merges the meshes of static scenery under one object into a single mesh on that object, drawn
// with the first child's material in one call, and switches the children's renderers off. The
// object's own mesh filter is expected to show nothing (primitive None, no mesh) before.
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class CombineMesh final : public platform::Component {
  VESSAR_COMPONENT(CombineMesh)

 public:
  static void DescribeFields(platform::FieldList<CombineMesh>&) {}

  void OnFirstTick() override;
};

}  // namespace vessar
