#pragma once
// Base of the physics shapes. A collider takes part in queries and trigger contacts while its
// component is active and enabled: it registers with the engine's Physics on activation and
// leaves on deactivation. Its layer is its object's layer.
//
// Shape values (radius, size, heights, the trigger flag) change through setters so that Physics
// hears of it; moving the transform needs nothing, Physics notices the new transform version.
#include <cstdint>
#include <limits>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/LiveList.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

class Collider;
class Physics;

// Axis-aligned box in world space.
struct Aabb {
  Vec3 min{std::numeric_limits<float>::infinity()};
  Vec3 max{-std::numeric_limits<float>::infinity()};

  bool IsEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  void Grow(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Grow(const Aabb& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
  }
};

// Clips the segment origin + t * direction, t in [t0, t1], to a box. False when it misses.
bool ClipToBox(const Aabb& box, const Vec3& origin, const Vec3& direction, float& t0, float& t1);

struct RayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;

  Transform* transform() const;
};

enum class ColliderShape { Sphere, Box, Terrain };

class Collider : public Component {
  // Listed so that an object's colliders are found without a cast of each of its components
  // (a unit hands itself to them at every spawn from a pool).
  VESSAR_LIVE_LIST(Collider)

 public:
  Collider() = default;
  // A copy has the authored values but is not registered anywhere.
  Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

  template <class T>
  static void DescribeFields(FieldList<T>& f) {
    f.Add("isTrigger", &Collider::isTrigger_, "reports overlaps only; never blocks");
  }

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  SceneObject& attachedObject() const { return object(); }
  int layer() const { return object().layer(); }
  // True between registration on activation and leaving on deactivation.
  bool registered() const { return body_ != kNoBody; }

  // The component this collider stands for in queries (the game puts its unit here). Physics
  // keeps it in its own entry, so a query hands it over without a lookup. None by default; a
  // copy starts with none.
  Component* owner() const { return owner_; }
  void SetOwner(Component* owner);

  virtual ColliderShape shape() const = 0;

  // World values as of the last physics sync: box, and a sphere that holds the whole shape. A
  // sphere in the physics hash keeps its centre in its hash entry alone, where the sync writes
  // it as the object walks, so that a move writes no line of the collider; read from there.
  Aabb bounds() const {
    if (!centreInHash_) return bounds_;
    const Vec3 c = HashedCentre();
    return Aabb{c - Vec3(boundingRadius_), c + Vec3(boundingRadius_)};
  }
  Vec3 boundingCenter() const { return centreInHash_ ? HashedCentre() : boundingCenter_; }
  float boundingRadius() const { return boundingRadius_; }

  // Narrow tests on the world shape of the last sync. `direction` is unit length; a ray that
  // starts inside the shape and a cast sphere that overlaps it at the start do not hit it.
  virtual bool RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                            RayHit& hit) const = 0;
  virtual bool SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                               RayHit& hit) const = 0;
  virtual bool OverlapsSphere(const Vec3& center, float radius) const = 0;

  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  // Recomputes the cached world shape and the bounds from the transform and shape values.
  virtual void UpdateWorldShape() = 0;
  // Setters call this so that Physics refreshes the shape at its next sync.
  void ShapeChanged();

  // Written by UpdateWorldShape; a sphere in the hash reads its centre through boundingCenter().
  Aabb bounds_;
  Vec3 boundingCenter_{0.0f};
  float boundingRadius_ = 0.0f;

 private:
  friend class Physics;
  friend class SceneObject;  // a new layer is a refresh, as a new shape is
  static constexpr std::uint32_t kNoBody = std::numeric_limits<std::uint32_t>::max();

  Vec3 HashedCentre() const;

  bool isTrigger_ = false;
  // Set by Physics while the centre lives in the hash entry; bounds_ and boundingCenter_ are
  // written back when the sphere leaves the hash.
  bool centreInHash_ = false;
  Component* owner_ = nullptr;
  std::uint32_t body_ = kNoBody;  // index of this collider's body in Physics while registered
};

// Whether two colliders touch. Sphere with anything, and box with box; a terrain touches
// spheres only.
bool CollidersOverlap(const Collider& a, const Collider& b);

}  // namespace vessar::platform
