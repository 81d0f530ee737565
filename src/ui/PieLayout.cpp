/*
 * Turns a button count into points in the x-y plane, with one and two handled apart from the arc,
 * whose step divides by count - 1.
 */
#include "ui/PieLayout.h"

#include <cmath>

namespace vessar {

using platform::Vec3;

void PieLayout::Positions(const Vec3& centre, int count, std::vector<Vec3>& out) {
  out.clear();
  if (count < 1) return;
  if (count == 1) {
    out.push_back(centre + Vec3(0.0f, kSize, 0.0f));
    return;
  }
  if (count == 2) {
    out.push_back(centre + Vec3(kSize, 10.0f, 0.0f));
    out.push_back(centre + Vec3(-kSize, 10.0f, 0.0f));
    return;
  }
  const float r = Radius(count);
  const float first = kCutoffDegrees * 0.5f;
  // With 3 buttons the radius is 52.5 and the angles are 60, 180 and 300 degrees, 180 being
  // straight above the centre.
  const float step = (360.0f - kCutoffDegrees) / static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    // (0, -r) turned counter-clockwise about the screen normal.
    const float a = (first + step * static_cast<float>(i)) * 3.14159265358979f / 180.0f;
    out.push_back(centre + Vec3(r * std::sin(a), -r * std::cos(a), 0.0f));
  }
}

}  // namespace vessar
