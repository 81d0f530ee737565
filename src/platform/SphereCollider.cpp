#include "platform/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace vessar::platform {

bool RaySphere(const Vec3& origin, const Vec3& direction, const Vec3& center, float radius, float& t) {
  const Vec3 m = center - origin;
  if (glm::length2(m) <= radius * radius) return false;  // starts inside or on the surface
  const float along = glm::dot(m, direction);
  if (along < 0.0f) return false;  // outside and pointing away
  // Half the chord from the centre's foot on the ray. Squaring the distance to the centre and
  // taking the radius off (the textbook form) cancels away every digit of a small sphere far off.
  const float aside2 = glm::length2(m - direction * along);
  const float half2 = radius * radius - aside2;
  if (half2 < 0.0f) return false;
  t = std::max(0.0f, along - std::sqrt(half2));
  return true;
}

void SphereCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::UpdateWorldShape() {
  const Transform& t = transform();
  const Vec3 s = glm::abs(t.worldScale());
  float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
  if (!std::isfinite(r)) r = 0.0f;
  // Most spheres sit on their object's origin; skip the rotation for them.
  boundingCenter_ = center_ == Vec3(0.0f) ? t.position() : t.ToWorldPoint(center_);
  boundingRadius_ = r;
  bounds_.min = boundingCenter_ - Vec3(r);
  bounds_.max = boundingCenter_ + Vec3(r);
}

bool RayCastSphere(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& center, float radius,
                   RayHit& hit) {
  float t;
  if (!RaySphere(origin, direction, center, radius, t) || t > maxDistance) return false;
  hit.distance = t;
  hit.point = origin + direction * t;
  const Vec3 n = hit.point - center;
  hit.normal = glm::length2(n) > 0.0f ? glm::normalize(n) : -direction;
  return true;
}

bool SphereCastSphere(const Vec3& origin, float castRadius, const Vec3& direction, float maxDistance,
                      const Vec3& center, float radius, RayHit& hit) {
  float t;
  if (!RaySphere(origin, direction, center, radius + castRadius, t) || t > maxDistance) return false;
  const Vec3 swept = origin + direction * t;
  const Vec3 n = swept - center;
  hit.normal = glm::length2(n) > 0.0f ? glm::normalize(n) : -direction;
  hit.point = center + hit.normal * radius;
  hit.distance = t;
  return true;
}

bool SphereCollider::RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  RayHit& hit) const {
  return RayCastSphere(origin, direction, maxDistance, boundingCenter(), boundingRadius_, hit);
}

bool SphereCollider::SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                     RayHit& hit) const {
  return SphereCastSphere(origin, radius, direction, maxDistance, boundingCenter(), boundingRadius_, hit);
}

bool SphereCollider::OverlapsSphere(const Vec3& center, float radius) const {
  const float r = boundingRadius_ + radius;
  return glm::length2(center - boundingCenter()) <= r * r;
}

}  // namespace vessar::platform
