#pragma once
// A resource tower's pump: the part bounces down from its rest position by up to `mag` and back,
// twice per sine period of game time.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"

namespace vessar {

class RscTowerPump final : public platform::Component {
  VESSAR_COMPONENT(RscTowerPump)

 public:
  float speed = 5.0f;
  float mag = 1.0f;  // world units
  platform::Vec3 origin{0.0f};  // the local position at the first tick

  static void DescribeFields(platform::FieldList<RscTowerPump>& f);

  void OnFirstTick() override;
  void OnFrame() override;
};

}  // namespace vessar
