#pragma once
// Spins its object about the world's up axis at `speed` × 35 degrees a second (a pickup, a
// resource tower's top), in game time, so a pause stops it.
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class RotateYaxis final : public platform::Component {
  VESSAR_COMPONENT(RotateYaxis)

 public:
  float speed = 5.0f;

  static void DescribeFields(platform::FieldList<RotateYaxis>& f);

  void OnFrame() override;
};

}  // namespace vessar
