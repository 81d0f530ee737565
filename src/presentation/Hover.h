#pragma once
// Bobs its object gently along its own up axis, each one out of step with the others by a
// random phase drawn on its first tick from the presentation stream.
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class Hover final : public platform::Component {
  VESSAR_COMPONENT(Hover)

 public:
  float offset = 0.0f;  // phase, set on the first tick

  static void DescribeFields(platform::FieldList<Hover>&) {}

  void OnFirstTick() override;
  void OnFrame() override;
};

}  // namespace vessar
