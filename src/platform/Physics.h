#pragma once
// Physics queries on layers, and trigger contacts.
//
// Colliders register while active and enabled. Small ones (bounding radius up to one hash cell)
// live in a spatial hash over the ground plane; larger ones (terrains, platforms, walls) in a
// bounds tree. Physics copies world shapes from transforms at a sync: at every fixed step,
// before the first query of each frame and each fixed step, and on SyncTransforms(). A sync
// touches only colliders whose transform version or shape changed, and a query's sync walks
// nothing while no transform that carries a collider has changed since the last walk. Code that
// moves an object and queries its new place within the same step calls SyncTransforms() first;
// new colliders and shape setters need no sync, the next query sees them.
//
// Masks are 32-bit sets of layers (bit 1 << layer); every query defaults to all layers. Queries
// include trigger colliders unless asked with TriggerQuery::Ignore. A ray starting inside a
// collider, or a cast sphere that overlaps one at its start, does not hit that collider. Results
// are deterministic: overlaps come in registration order, and equal ray distances go to the
// earlier registration.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/BoundsTree.h"
#include "platform/Collider.h"
#include "platform/Ray.h"
#include "platform/SpatialHash.h"

namespace vessar::platform {

class Engine;
class Transform;

enum class TriggerQuery { Collide, Ignore };

class Physics {
 public:
  // The default mask of every query: rays, casts and overlaps all see every layer unless told.
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Nearest hit along the ray within maxDistance (infinity allowed). A zero or non-finite
  // direction, or a negative distance, hits nothing.
  bool RayCast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance = kInfinity,
               std::uint32_t mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide);
  bool RayCast(const Ray& ray, RayHit& hit, float maxDistance = kInfinity,
               std::uint32_t mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide) {
    return RayCast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
  }
  // Every hit along the ray, nearest first; returns their count.
  int RayHits(const Vec3& origin, const Vec3& direction, std::vector<RayHit>& hits,
                 float maxDistance = kInfinity, std::uint32_t mask = kAllLayers,
                 TriggerQuery triggers = TriggerQuery::Collide);
  // Sweeps a sphere of `radius` along the ray; the hit point lies on the collider.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RayHit& hit,
                  float maxDistance = kInfinity, std::uint32_t mask = kAllLayers,
                  TriggerQuery triggers = TriggerQuery::Collide);
  // Nearest hit on the segment from start to end.
  bool SegmentBlocked(const Vec3& start, const Vec3& end, RayHit& hit, std::uint32_t mask = kAllLayers,
                TriggerQuery triggers = TriggerQuery::Collide);
  bool SegmentBlocked(const Vec3& start, const Vec3& end, std::uint32_t mask = kAllLayers,
                TriggerQuery triggers = TriggerQuery::Collide) {
    RayHit hit;
    return SegmentBlocked(start, end, hit, mask, triggers);
  }

  // Colliders touching the sphere (radius infinity: all on the mask), in registration order.
  // `out` is cleared first; returns the count.
  int SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t mask = kAllLayers,
                    TriggerQuery triggers = TriggerQuery::Collide);
  std::vector<Collider*> SphereOverlap(const Vec3& center, float radius, std::uint32_t mask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Collide);
  bool AnyInSphere(const Vec3& center, float radius, std::uint32_t mask = kAllLayers,
                   TriggerQuery triggers = TriggerQuery::Collide);

  // One collider whose centre lies in a sphere, as ForEachCentreInSphere hands it over.
  struct CentreHit {
    Collider* collider;
    Component* owner;      // the collider's owner, none when it has none
    Vec3 center;           // the collider's centre as of the last sync
    std::uint32_t serial;  // registration order: the lower came first
  };
  // Hands f(const CentreHit&) every collider on the mask (triggers included) whose centre lies
  // within `radius` of `center`, in no particular order. For callers that pick one result
  // themselves: no list, no sort, and the owner comes with the hit.
  template <class F>
  void ForEachCentreInSphere(const Vec3& center, float radius, std::uint32_t mask, F&& f);

  // Turns trigger contacts between two layers on or off. Queries ignore the matrix.
  void SetLayersCollide(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // Copies moved transforms and changed shapes into the query structures now.
  void SyncTransforms();
  // Once per fixed step: sync, then report trigger contacts that began since the last step.
  void FixedStep();

  // Lets go of every collider at once, for an engine that is ending: no collider is taken out
  // of the hash one by one, and queries made while the objects go find nothing.
  void ReleaseAll();

  float cellSize() const { return hash_.cellSize(); }
  // Hash cell edge (default 4): colliders whose bounding sphere is larger go to the tree. Larger
  // cells mean fewer cells per query but more candidates in each.
  void SetCellSize(float cellSize);
  std::size_t colliderCount() const { return bodies_.size() - holes_; }

 private:
  friend class Collider;

  enum class Place : std::uint8_t { None, Hash, Tree };
  // Contiguous, in registration order: the sync walks them all. A collider that leaves leaves a
  // hole (no collider), and the holes are closed in order once they make an eighth of the list,
  // so that the sync goes on meeting the transforms in the order their objects were laid out in
  // memory (as pooled creeps are, entering play again in the order they left it). A sphere in
  // the hash whose transform only moved is shifted by its kept offset, without working out its
  // turn, scale and radius again; so is a sphere on its object's origin that only moved and
  // turned. What the sync reads of a body comes first.
  struct Body {
    const Transform* transform;  // none for a hole
    std::uint32_t version;       // the transform's as of the last sync; a touched body's differs
    // For a body that shifts, the transform's turn version when the shape was last worked out, or
    // its scale version for a sphere on its origin (the turn version grows with the scale too).
    std::uint32_t shapeVersion;
    bool shifts;   // a sphere in the hash: a move alone shifts its entry
    bool centred;  // a sphere on its object's origin: its centre is the position itself
    bool trigger;
    bool dirty;
    std::uint32_t handle;  // hash handle or tree item index
    Vec3 offset;           // a sphere's centre less its object's position
    Place place;
    Collider* collider;
    std::uint32_t serial;
    int layer;
    std::uint32_t pendingSlot;  // index in pending_ while dirty
  };
  struct TreeItem {
    Collider* collider;
    std::uint32_t serial;
    std::uint32_t layerBit;
    std::uint32_t body;
    bool trigger;
  };
  struct Pair {
    std::uint64_t key;  // serials, lower first
    Collider* a;
    Collider* b;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkDirty(Collider& collider);

  static constexpr std::uint32_t kPrefetchAhead = 16;  // bodies
  void EnsureSynced();
  void Touch(std::uint32_t bodyIndex);    // marks a body for a refresh at the next query
  void Untouch(std::uint32_t bodyIndex);
  void Refresh(std::uint32_t bodyIndex);
  // A shifting sphere whose centre left its cell or its height band, or is not finite.
  void ShiftAcross(std::uint32_t bodyIndex, const Vec3& centre);
  void Remove(Body& body);
  // A sphere leaving the hash: its centre goes back to the collider's own values.
  static void TakeBackCentre(Collider& collider, const Vec3& centre);
  Vec3 HashedCentre(std::uint32_t bodyIndex) const { return hash_.Get(bodies_[bodyIndex].handle).center; }
  void CloseHoles();
  void RebuildTree();
  template <class OnHit>
  void Cast(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, std::uint32_t mask,
            TriggerQuery triggers, float& limit, OnHit&& onHit);
  void CollectContacts(std::uint32_t triggerBody);
  void Notify(Collider& self, std::uint32_t selfSerial, Collider& other);
  bool IsCurrent(const Collider& collider, std::uint32_t serial) const;

  Engine& engine_;
  std::vector<Body> bodies_;
  std::uint32_t holes_ = 0;  // bodies of colliders that left
  SpatialHash hash_;
  BoundsTree tree_;
  std::vector<TreeItem> treeItems_;
  std::vector<Aabb> treeBoxes_;
  bool treeDirty_ = false;
  std::uint32_t nextSerial_ = 1;
  std::int64_t syncedFrame_ = -1;
  std::int64_t syncedStep_ = -1;
  std::uint64_t movesAtSync_ = ~std::uint64_t{0};  // Transform::colliderMoves() at the last walk
  std::array<std::uint32_t, 32> collisionMasks_;

  // Scratch kept between calls so that steady play does not allocate.
  std::vector<std::uint32_t> pending_;  // bodies registered or reshaped since the last sync
  std::vector<std::uint32_t> triggers_;
  std::vector<std::uint64_t> order_, orderScratch_;
  std::vector<Collider*> sorted_;
  std::vector<Collider*> checkScratch_;
  std::vector<std::pair<std::uint32_t, RayHit>> allHits_;
  std::vector<Pair> contacts_, previousContacts_, begun_;
};

template <class F>
void Physics::ForEachCentreInSphere(const Vec3& center, float radius, std::uint32_t mask, F&& f) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) || !(radius >= 0.0f)) return;
  EnsureSynced();
  const float r2 = radius * radius;
  const Aabb box{center - Vec3(radius), center + Vec3(radius)};
  hash_.VisitBox(box, [&](const SpatialHash::Entry& e) {
    if (!(e.layerBit & mask) || glm::length2(e.center - center) > r2) return;
    f(CentreHit{e.collider, e.owner, e.center, e.serial});
  });
  if (treeItems_.empty()) return;
  tree_.VisitBox(box, [&](std::uint32_t i) {
    const TreeItem& item = treeItems_[i];
    if (!(item.layerBit & mask)) return;
    const Vec3 c = item.collider->boundingCenter();
    if (glm::length2(c - center) > r2) return;
    f(CentreHit{item.collider, item.collider->owner(), c, item.serial});
  });
}

}  // namespace vessar::platform
