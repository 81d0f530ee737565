/*
 * Answers ray, sphere and box queries against a box that may be turned and scaled.
 * UpdateWorldShape derives the world axes, half extents, centre and bounds from the transform, and
 * the queries work from those cached values, so they are right only once it has run for the
 * current pose. Both casts share Slabs, and the sphere queries rest on ClosestPoint.
 */
#include "platform/BoxCollider.h"

#include <cmath>

namespace vessar::platform {

void BoxCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
  // A negative size is stored as given; UpdateWorldShape takes the absolute value.
  size_ = size;
  ShapeChanged();
}

void BoxCollider::UpdateWorldShape() {
  const Transform& t = transform();
  const Quat& q = t.rotation();
  axes_[0] = q * Right();
  axes_[1] = q * Up();
  axes_[2] = q * Forward();
  // The absolute value keeps half extents positive under a mirroring scale: size 2 at scale -3
  // gives 3.
  half_ = glm::abs(size_ * t.worldScale()) * 0.5f;
  // An infinite or NaN extent shrinks the box to a point instead of spreading into the bounds.
  if (!std::isfinite(half_.x) || !std::isfinite(half_.y) || !std::isfinite(half_.z)) half_ = Vec3(0.0f);
  boundingCenter_ = t.ToWorldPoint(center_);
  boundingRadius_ = glm::length(half_);
  // World box of the turned box: each world axis spans the sum of the projected half extents.
  Vec3 extent(0.0f);
  // Half extents (2, 1, 1) turned 45 degrees about the up axis reach 2 * 0.707 + 1 * 0.707, about
  // 2.12, along world x.
  for (int i = 0; i < 3; ++i) extent += glm::abs(axes_[i]) * half_[i];
  bounds_.min = boundingCenter_ - extent;
  bounds_.max = boundingCenter_ + extent;
}

// Clamps the offset along each box axis. A point inside is not clamped, so it comes back as
// itself, up to rounding.
Vec3 BoxCollider::ClosestPoint(const Vec3& p) const {
  const Vec3 d = p - boundingCenter_;
  Vec3 q = boundingCenter_;
  for (int i = 0; i < 3; ++i) q += axes_[i] * glm::clamp(glm::dot(d, axes_[i]), -half_[i], half_[i]);
  return q;
}

// Narrows the range of t in which the line is between all three pairs of faces, each pushed out by
// `grow`. `axis` and `side` name the face entered last. With o = -5, d = 1 and h = 1, the line
// enters at t = 4 through the negative face and leaves at 6.
bool BoxCollider::Slabs(const Vec3& origin, const Vec3& direction, float grow, float& tEnter, float& tExit,
                        int& axis, float& side) const {
  const Vec3 rel = origin - boundingCenter_;
  tEnter = -std::numeric_limits<float>::infinity();
  tExit = std::numeric_limits<float>::infinity();
  axis = -1;
  side = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(rel, axes_[i]);
    const float d = glm::dot(direction, axes_[i]);
    const float h = half_[i] + grow;
    // A line parallel to the faces never crosses them: it either misses the box or leaves the
    // range unchanged. This also avoids dividing by almost zero.
    if (std::abs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    const float inv = 1.0f / d;
    float t1 = (-h - o) * inv;
    float t2 = (h - o) * inv;
    float s = -1.0f;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      side = s;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // A negative exit means that the whole box lies behind the origin.
  return tExit >= 0.0f;
}

bool BoxCollider::RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                               RayHit& hit) const {
  float tEnter, tExit, side;
  int axis;
  if (!Slabs(origin, direction, 0.0f, tEnter, tExit, axis, side)) return false;
  if (tEnter < 0.0f || axis < 0 || tEnter > maxDistance) return false;  // starts inside, or too far
  // Distances count in lengths of `direction`, so they are world units only when it has unit
  // length.
  hit.distance = tEnter;
  hit.point = origin + direction * tEnter;
  hit.normal = axes_[axis] * side;
  return true;
}

// `direction` must have unit length, because the walk below adds a world distance to t.
bool BoxCollider::SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                  RayHit& hit) const {
  if (glm::length2(ClosestPoint(origin) - origin) <= radius * radius) return false;  // overlaps at the start
  float tEnter, tExit, side;
  int axis;
  if (!Slabs(origin, direction, radius, tEnter, tExit, axis, side)) return false;
  // The swept sphere meets a box with rounded edges, which lies inside the grown box: walk
  // from the grown box's entry by the remaining gap, which never oversteps the rounded box.
  float t = std::max(tEnter, 0.0f);
  const float end = std::min(tExit, maxDistance);
  const float tolerance = 1e-5f * (1.0f + radius);
  // Take a box of half extent 1 at the origin and a sphere of radius 1 moving along +x from (-5,
  // 1.6, 0). It enters the grown box at t = 3, where the gap is about 0.166, and further steps
  // close in on the contact at 3.2.
  for (int i = 0; i < 64 && t <= end; ++i) {
    const Vec3 p = origin + direction * t;
    const Vec3 q = ClosestPoint(p);
    const float gap = glm::length(p - q) - radius;
    if (gap <= tolerance) {
      const Vec3 n = p - q;
      hit.distance = t;
      hit.point = q;
      // A sphere centre lying on the box gives no direction to normalise, so the normal faces back
      // along the cast.
      hit.normal = glm::length2(n) > 0.0f ? glm::normalize(n) : -direction;
      return true;
    }
    t += gap;
  }
  return false;
}

bool BoxCollider::OverlapsSphere(const Vec3& center, float radius) const {
  return glm::length2(ClosestPoint(center) - center) <= radius * radius;
}

bool BoxCollider::OverlapsBox(const BoxCollider& other) const {
  // Separating axis test over the 3 + 3 face normals and the 9 edge cross products.
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The other box's axes expressed in this box's frame, so the tests below need no further
      // world vectors.
      r[i][j] = glm::dot(axes_[i], other.axes_[j]);
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges give a zero cross product
    }
  const Vec3 d = other.boundingCenter_ - boundingCenter_;
  const float t[3] = {glm::dot(d, axes_[0]), glm::dot(d, axes_[1]), glm::dot(d, axes_[2])};
  const Vec3& a = half_;
  const Vec3& b = other.half_;
  // This box's face normals. A distance of 2.5 against reaches of 1 and 1 separates the boxes;
  // exact touching counts as overlap.
  for (int i = 0; i < 3; ++i) {
    const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
    if (std::abs(t[i]) > a[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b[j]) return false;
  }
  // The axis is this box's edge i crossed with the other's edge j. It is perpendicular to both, so
  // neither edge adds to its own box's reach and two terms each remain. It is not normalised,
  // which is harmless as both sides scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace vessar::platform
