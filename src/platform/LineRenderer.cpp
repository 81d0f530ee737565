/*
 * Edits and reads a line's points by index, checking each index against the current count, and
 * converts points to world space on request.
 */
#include "platform/LineRenderer.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Transform.h"

namespace vessar::platform {

void LineRenderer::DescribeFields(FieldList<LineRenderer>& f) {
  f.Add("positions", &LineRenderer::positions, "the points of the line");
  f.Add("useWorldSpace", &LineRenderer::useWorldSpace, "points are world positions rather than local ones");
  f.Add("startWidth", &LineRenderer::startWidth, "width at the first point");
  f.Add("endWidth", &LineRenderer::endWidth, "width at the last point");
  f.Add("startColor", &LineRenderer::startColor, "colour at the first point");
  f.Add("endColor", &LineRenderer::endColor, "colour at the last point");
  f.Add("material", &LineRenderer::material, "how the line looks");
  f.Add("materialColor", &LineRenderer::materialColor, "tint of the material (its alpha fades a beam)");
  f.Add("textureOffset", &LineRenderer::textureOffset, "offset of the material's texture (scrolls a beam)");
}

void LineRenderer::SetPositionCount(int count) {
  // A negative count becomes 0 before the cast, because -1 as a std::size_t would ask for an
  // enormous vector. Asking for 5 on a line of 3 points appends two zero points.
  positions.resize(static_cast<std::size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(fmt::format("LineRenderer: point index {} outside 0..{}", index, positionCount() - 1));
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions[static_cast<std::size_t>(index)];
}

Vec3 LineRenderer::GetWorldPosition(int index) const {
  // The bounds check happens in GetPosition, so a bad index on a local line yields the transform's
  // image of the local zero point, not world zero.
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().ToWorldPoint(p);
}

}  // namespace vessar::platform
