#pragma once
// Fits a ground's texture to a grid: on its first tick the object's renderer repeats its main
// texture once every `gridSize` world units along x and z.
#include "platform/Component.h"
#include "platform/FieldRegistry.h"

namespace vessar {

class AutoAdjustGrid final : public platform::Component {
  VESSAR_COMPONENT(AutoAdjustGrid)

 public:
  float gridSize = 2.0f;

  static void DescribeFields(platform::FieldList<AutoAdjustGrid>& f);

  void OnFirstTick() override;
};

}  // namespace vessar
