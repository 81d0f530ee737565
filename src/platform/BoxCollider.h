#pragma once
// A box around a local centre, turned with the transform and scaled by its world scale.
#include "platform/Collider.h"

namespace vessar::platform {

class BoxCollider final : public Collider {
  VESSAR_COMPONENT(BoxCollider)

 public:
  static void DescribeFields(FieldList<BoxCollider>& f) {
    Collider::DescribeFields(f);
    f.Add("center", &BoxCollider::center_, "centre of the box, local to the object");
    f.Add("size", &BoxCollider::size_, "edge lengths of the box");
  }

  const Vec3& center() const { return center_; }
  const Vec3& size() const { return size_; }
  void SetCenter(const Vec3& center);
  void SetSize(const Vec3& size);

  // World values as of the last physics sync.
  const Vec3& worldCenter() const { return boundingCenter_; }
  const Vec3& halfExtents() const { return half_; }
  // The box's local x, y and z axes in world space.
  const Vec3& axis(int i) const { return axes_[i]; }

  // The point of the box nearest to p (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const;
  bool OverlapsBox(const BoxCollider& other) const;

  ColliderShape shape() const override { return ColliderShape::Box; }
  bool RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                    RayHit& hit) const override;
  bool SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                       RayHit& hit) const override;
  bool OverlapsSphere(const Vec3& center, float radius) const override;

 protected:
  void UpdateWorldShape() override;

 private:
  // Slab test against the box grown by `grow` on every side; entry and exit distances and the
  // axis (0..2, sign in `side`) of the entry face.
  bool Slabs(const Vec3& origin, const Vec3& direction, float grow, float& tEnter, float& tExit, int& axis,
             float& side) const;

  Vec3 center_{0.0f};
  Vec3 size_{1.0f};

  Vec3 half_{0.5f};
  Vec3 axes_[3] = {Right(), Up(), Forward()};
};

}  // namespace vessar::platform
