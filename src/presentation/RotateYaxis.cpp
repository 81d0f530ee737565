/*
 * Turns the object a little each frame, in proportion to frame time; speed 5 gives 175 degrees a
 * second.
 */
#include "presentation/RotateYaxis.h"

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Transform.h"

namespace vessar {

void RotateYaxis::DescribeFields(platform::FieldList<RotateYaxis>& f) {
  f.Add("speed", &RotateYaxis::speed, "turning speed; × 35 gives degrees a second");
}

void RotateYaxis::OnFrame() {
  const float degrees = speed * engine().time().frameDelta * 35.0f;
  // Multiplying on the left keeps the axis the world's up, even for a tilted object.
  transform().SetRotation(platform::AngleAxis(degrees, platform::Up()) * transform().rotation());
}

}  // namespace vessar
