#pragma once
// A sphere around a local centre. The radius scales with the largest axis of the world scale.
#include "platform/Collider.h"

namespace vessar::platform {

class SphereCollider final : public Collider {
  VESSAR_COMPONENT(SphereCollider)

 public:
  static void DescribeFields(FieldList<SphereCollider>& f) {
    Collider::DescribeFields(f);
    f.Add("center", &SphereCollider::center_, "centre of the sphere, local to the object");
    f.Add("radius", &SphereCollider::radius_, "radius of the sphere").AtLeast(0);
  }

  const Vec3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);

  // World values as of the last physics sync.
  Vec3 worldCenter() const { return boundingCenter(); }
  float worldRadius() const { return boundingRadius_; }

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  bool RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                    RayHit& hit) const override;
  bool SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                       RayHit& hit) const override;
  bool OverlapsSphere(const Vec3& center, float radius) const override;

 protected:
  void UpdateWorldShape() override;

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

// The narrow tests of a sphere of world centre and radius, for SphereCollider and for Physics,
// which holds the centres of the spheres in its hash.
bool RayCastSphere(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& center, float radius,
                   RayHit& hit);
bool SphereCastSphere(const Vec3& origin, float castRadius, const Vec3& direction, float maxDistance,
                      const Vec3& center, float radius, RayHit& hit);

// Nearest t >= 0 at which origin + t * direction (unit) enters the sphere; false when the ray
// misses or starts inside.
bool RaySphere(const Vec3& origin, const Vec3& direction, const Vec3& center, float radius, float& t);

}  // namespace vessar::platform
