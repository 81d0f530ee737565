/*
 * Narrows a ray's range to a box and picks the overlap test that fits the shapes of two colliders.
 * The collider methods keep Physics informed: activation registers, deactivation unregisters, and
 * a setter that changes a value marks the collider dirty while it is registered.
 */
#include "platform/Collider.h"

#include <cmath>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SphereCollider.h"

namespace vessar::platform {

// Narrows t0 and t1 in place, one axis at a time, so on a miss they may already have changed. With
// x from 2 to 4, origin x 0, direction x 1 and the range 0 to 10, the x pass leaves 2 to 4.
bool ClipToBox(const Aabb& box, const Vec3& origin, const Vec3& direction, float& t0, float& t1) {
  if (box.IsEmpty()) return false;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
      continue;
    }
    const float inv = 1.0f / direction[i];
    float near = (box.min[i] - origin[i]) * inv;
    float far = (box.max[i] - origin[i]) * inv;
    if (near > far) std::swap(near, far);
    if (near > t0) t0 = near;
    if (far < t1) t1 = far;
    // Written as a negation so that a NaN bound also counts as a miss.
    if (!(t0 <= t1)) return false;
  }
  return true;
}

Transform* RayHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetOwner(Component* owner) {
  if (owner_ == owner) return;
  owner_ = owner;
  ShapeChanged();
}

Vec3 Collider::HashedCentre() const { return engine().physics().HashedCentre(body_); }

void Collider::ShapeChanged() {
  if (registered()) engine().physics().MarkDirty(*this);
}

void Collider::OnActivate() { engine().physics().Register(*this); }

void Collider::OnDeactivate() { engine().physics().Unregister(*this); }

bool CollidersOverlap(const Collider& a, const Collider& b) {
  if (a.shape() == ColliderShape::Sphere) {
    const auto& s = static_cast<const SphereCollider&>(a);
    return b.OverlapsSphere(s.worldCenter(), s.worldRadius());
  }
  if (b.shape() == ColliderShape::Sphere) {
    const auto& s = static_cast<const SphereCollider&>(b);
    return a.OverlapsSphere(s.worldCenter(), s.worldRadius());
  }
  if (a.shape() == ColliderShape::Box && b.shape() == ColliderShape::Box)
    return static_cast<const BoxCollider&>(a).OverlapsBox(static_cast<const BoxCollider&>(b));
  return false;
}

}  // namespace vessar::platform
