#pragma once
// A line through a list of points, kept as data: the front end draws it, the game only sets it.
#include <vector>

#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/FieldList.h"
#include "platform/Math.h"

namespace vessar::platform {

class LineRenderer final : public Component {
  VESSAR_COMPONENT(LineRenderer)
  VESSAR_LIVE_LIST(LineRenderer)

 public:
  std::vector<Vec3> positions;
  // World positions when set, else positions local to the object's transform.
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
  AssetPath material;
  // The material's own tint colour and texture offset, which effects fade and scroll.
  Color materialColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec2 textureOffset{0.0f};

  static void DescribeFields(FieldList<LineRenderer>& f);

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Growing keeps the existing points and appends zeros; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (read as zero): a bad index never corrupts the line.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }
  // Point i in world space, whichever space the line is kept in.
  Vec3 GetWorldPosition(int index) const;
};

}  // namespace vessar::platform
