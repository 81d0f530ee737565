#pragma once
// A part that turns now and then to a random angle about one of its axes (a radar dish, a
// sensor head): after 1 to 5 s it picks an angle between `min` and `max` and a speed, every 3 to
// 5 s again, and eases towards it each frame. Draws from the presentation stream only.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace vessar {

enum class _Axis { X = 0, Y = 1, Z = 2 };

class RandomRotate final : public platform::Component {
  VESSAR_COMPONENT(RandomRotate)

 public:
  _Axis rotateAxis = _Axis::X;
  float min = -30.0f;  // degrees
  float max = 30.0f;
  // Zero until the first pick: nothing to turn towards yet.
  platform::Quat targetRot{0.0f, 0.0f, 0.0f, 0.0f};
  float rotateSpeed = 0.0f;

  static void DescribeFields(platform::FieldList<RandomRotate>& f);

  void OnFirstTick() override;
  void OnFrame() override;

 private:
  platform::Routine RotateRoutine();
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::_Axis, "X", "Y", "Z")
