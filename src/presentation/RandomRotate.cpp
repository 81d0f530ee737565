/*
 * Turns a part towards random angles with two cooperating pieces: a routine that picks a target
 * and a speed at intervals, and a frame update that eases the local rotation towards them. They
 * share only targetRot and rotateSpeed.
 */
#include "presentation/RandomRotate.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace vessar {

using platform::Quat;

void RandomRotate::DescribeFields(platform::FieldList<RandomRotate>& f) {
  f.Add("rotateAxis", &RandomRotate::rotateAxis, "the one axis the part turns about: X, Y or Z");
  f.Add("min", &RandomRotate::min, "smallest angle picked, degrees");
  f.Add("max", &RandomRotate::max, "largest angle picked, degrees");
  f.Add("rotateSpeed", &RandomRotate::rotateSpeed, "how fast it eases towards the angle picked (set at each pick)");
}

void RandomRotate::OnFirstTick() { StartRoutine(RotateRoutine()); }

void RandomRotate::OnFrame() {
  // Before the first pick there is no target: the part keeps its authored rotation.
  if (targetRot == Quat(0.0f, 0.0f, 0.0f, 0.0f)) return;
  // The share of the remaining turn made this frame: speed 4 at 0.02 s gives 0.08. The clamp makes
  // a long frame land on the target instead of passing it, as 0.5 s would give 2.
  const float factor = std::clamp(engine().time().frameDelta * rotateSpeed, 0.0f, 1.0f);
  transform().SetLocalRotation(platform::Slerp(transform().localRotation(), targetRot, factor));
}

platform::Routine RandomRotate::RotateRoutine() {
  platform::Random& random = engine().presentationRandom();
  co_await platform::Seconds(random.Range(1.0f, 5.0f));
  while (true) {
    // A whole number from 3 to 5, 5 included: the integer draw leaves out its upper end.
    rotateSpeed = static_cast<float>(random.RangeInt(3, 6));
    const float angle = random.Range(min, max);
    const platform::Vec3 euler = rotateAxis == _Axis::X   ? platform::Vec3(angle, 0.0f, 0.0f)
                                 : rotateAxis == _Axis::Y ? platform::Vec3(0.0f, angle, 0.0f)
                                                          : platform::Vec3(0.0f, 0.0f, angle);
    // The target is an absolute local rotation, not added to the current one, so the angle stays
    // between min and max and the other two axes ease to zero.
    targetRot = platform::Euler(euler);
    co_await platform::Seconds(random.Range(3.0f, 5.0f));
  }
}

}  // namespace vessar
