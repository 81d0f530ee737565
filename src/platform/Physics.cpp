#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/SphereCollider.h"

namespace vessar::platform {
namespace {

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether the segment origin + t * direction, t in [0, maxT], passes within `radius` of centre.
bool SegmentNearSphere(const Vec3& origin, const Vec3& direction, float maxT, const Vec3& center, float radius) {
  const Vec3 m = center - origin;
  const float t = glm::clamp(glm::dot(m, direction), 0.0f, maxT);
  return glm::length2(m - direction * t) <= radius * radius;
}

// Unit direction, or false when there is none.
bool Normalised(const Vec3& direction, Vec3& out) {
  const float len2 = glm::length2(direction);
  if (!(len2 > 0.0f) || !std::isfinite(len2)) return false;
  out = direction / std::sqrt(len2);
  return true;
}

// Sorts keys by their upper 32 bits (distinct serials): a byte-wise radix sort that skips the
// bytes all keys share, because comparison sorts lose most of their time to mispredictions.
void SortBySerial(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  std::uint64_t any = 0, all = ~0ull;
  for (std::uint64_t k : keys) {
    any |= k;
    all &= k;
  }
  const std::uint64_t varying = any ^ all;
  scratch.resize(keys.size());
  for (int shift = 32; shift < 64; shift += 8) {
    if (((varying >> shift) & 0xFF) == 0) continue;
    std::uint32_t count[257] = {};
    for (std::uint64_t k : keys) ++count[((k >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (std::uint64_t k : keys) scratch[count[(k >> shift) & 0xFF]++] = k;
    keys.swap(scratch);
  }
}

// Puts items[i] where the serial of keys[i] (its upper 32 bits; all distinct) ranks, counting the
// smaller serials with one 16-byte vector of lanes at a time (SSE2 on x86-64, NEON on ARM). For
// the few dozen keys of a typical overlap this costs far less than the radix sort, whose passes
// over its bins outweigh the keys; since the count grows with the square, it takes at most 16
// vectors of keys. Offsets from the smallest serial fill the lanes, so narrow lanes serve close
// serials. False, writing nothing, when the keys are too many or too far apart for the lanes.
template <class Lane>
bool PlaceByRank(const std::uint64_t* keys, Collider* const* items, std::size_t n, Collider** sorted) {
  typedef Lane Lanes __attribute__((vector_size(16)));
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(Lane);
  constexpr std::size_t kMaxKeys = 16 * kLanes;
  if (n > kMaxKeys) return false;
  std::uint32_t lo = ~0u, hi = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto serial = static_cast<std::uint32_t>(keys[i] >> 32);
    lo = std::min(lo, serial);
    hi = std::max(hi, serial);
  }
  if (hi - lo > static_cast<std::uint32_t>(std::numeric_limits<Lane>::max())) return false;
  // Blocks go in pairs, two independent counts per sweep; lanes past n are never read.
  const std::size_t blocks = (n + 2 * kLanes - 1) / (2 * kLanes) * 2;
  Lanes block[kMaxKeys / kLanes];
  Lanes splat[kMaxKeys];
  for (std::size_t b = 0; b < blocks; ++b) block[b] = Lanes{};
  for (std::size_t i = 0; i < n; ++i) {
    const auto offset = static_cast<Lane>((keys[i] >> 32) - lo);
    block[i / kLanes][i % kLanes] = offset;
    splat[i] = Lanes{} + offset;
  }
  for (std::size_t b = 0; b < blocks; b += 2) {
    Lanes below0{}, below1{};
    for (std::size_t j = 0; j < n; ++j) {
      below0 -= splat[j] < block[b];
      below1 -= splat[j] < block[b + 1];
    }
    for (std::size_t l = 0; l < kLanes; ++l) {
      const std::size_t i0 = b * kLanes + l, i1 = i0 + kLanes;
      if (i0 < n) sorted[static_cast<std::size_t>(below0[l])] = items[i0];
      if (i1 < n) sorted[static_cast<std::size_t>(below1[l])] = items[i1];
    }
  }
  return true;
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) { collisionMasks_.fill(kAllLayers); }

Physics::~Physics() { ReleaseAll(); }

void Physics::ReleaseAll() {
  for (Body& b : bodies_) {
    if (!b.collider) continue;
    Collider& c = *b.collider;
    if (c.centreInHash_) TakeBackCentre(c, hash_.Get(b.handle).center);
    c.body_ = Collider::kNoBody;
  }
  bodies_.clear();
  holes_ = 0;
  hash_ = SpatialHash(hash_.cellSize());
  treeItems_.clear();
  treeBoxes_.clear();
  tree_.Build(treeBoxes_);
  treeDirty_ = false;
  pending_.clear();
  triggers_.clear();
  contacts_.clear();
  previousContacts_.clear();
  begun_.clear();
}

void Physics::SetCellSize(float cellSize) {
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
    Log::Error(fmt::format("Physics: cell size must be a number above 0 (found {})", cellSize));
    return;
  }
  hash_.SetCellSize(cellSize);
  // Which colliders count as small depends on the cell.
  for (std::uint32_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].collider) Touch(i);
  SyncTransforms();
}

// ---------------------------------------------------------------------------------------------
// Registration and sync

void Physics::Register(Collider& collider) {
  if (collider.registered()) return;
  SceneObject& object = collider.object();
  const auto index = static_cast<std::uint32_t>(bodies_.size());
  Transform& t = object.transform();
  t.CarryCollider();
  bodies_.push_back(Body{&t, t.version(), 0, false, false, collider.isTrigger_, false, 0, Vec3(0.0f), Place::None,
                         &collider, nextSerial_++, object.layer(), 0});
  collider.body_ = index;
  // Shaped at the next query, so that setters called right after Add come first.
  Touch(index);
}

void Physics::Touch(std::uint32_t index) {
  Body& b = bodies_[index];
  if (b.dirty) return;
  b.dirty = true;
  // The sync works out a body whose version differs, and a touched one never shifts.
  b.version = b.transform->version() - 1u;
  b.shifts = false;
  b.pendingSlot = static_cast<std::uint32_t>(pending_.size());
  pending_.push_back(index);
}

void Physics::Untouch(std::uint32_t index) {
  Body& b = bodies_[index];
  if (!b.dirty) return;
  b.dirty = false;
  const std::uint32_t slot = b.pendingSlot;
  pending_[slot] = pending_.back();
  bodies_[pending_[slot]].pendingSlot = slot;
  pending_.pop_back();
}

void Physics::Unregister(Collider& collider) {
  if (!collider.registered()) return;
  const std::uint32_t index = collider.body_;
  Untouch(index);
  Remove(bodies_[index]);
  collider.body_ = Collider::kNoBody;
  if (index + 1 == bodies_.size()) {
    bodies_.pop_back();
    return;
  }
  Body& hole = bodies_[index];
  hole.collider = nullptr;
  hole.transform = nullptr;
  ++holes_;
}

void Physics::CloseHoles() {
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
    if (!bodies_[i].collider) continue;
    if (kept != i) {
      bodies_[kept] = bodies_[i];
      Body& moved = bodies_[kept];
      moved.collider->body_ = kept;
      if (moved.place == Place::Tree) treeItems_[moved.handle].body = kept;
      if (moved.dirty) pending_[moved.pendingSlot] = kept;
    }
    ++kept;
  }
  bodies_.resize(kept);
  holes_ = 0;
}

void Physics::MarkDirty(Collider& collider) {
  if (collider.registered()) Touch(collider.body_);
}

void Physics::Remove(Body& body) {
  if (body.place == Place::Hash) {
    Collider& c = *body.collider;
    if (c.centreInHash_) TakeBackCentre(c, hash_.Get(body.handle).center);
    hash_.Remove(body.handle);
  } else if (body.place == Place::Tree) {
    const std::uint32_t item = body.handle;
    if (item + 1 != treeItems_.size()) {
      treeItems_[item] = treeItems_.back();
      treeBoxes_[item] = treeBoxes_.back();
      bodies_[treeItems_[item].body].handle = item;
    }
    treeItems_.pop_back();
    treeBoxes_.pop_back();
    treeDirty_ = true;
  }
  body.place = Place::None;
  body.shifts = false;
}

void Physics::TakeBackCentre(Collider& c, const Vec3& centre) {
  c.centreInHash_ = false;
  c.boundingCenter_ = centre;
  c.bounds_.min = centre - Vec3(c.boundingRadius_);
  c.bounds_.max = centre + Vec3(c.boundingRadius_);
}

void Physics::Refresh(std::uint32_t index) {
  Body& b = bodies_[index];
  Collider& c = *b.collider;
  c.centreInHash_ = false;  // worked out afresh into the collider's own values
  b.shifts = false;
  c.UpdateWorldShape();
  const bool sphere = c.shape() == ColliderShape::Sphere;
  if (sphere) {
    // As SphereCollider works its centre out, so that a shifted centre is the same to the bit.
    const Vec3& local = static_cast<const SphereCollider&>(c).center();
    b.centred = local == Vec3(0.0f);
    b.offset = b.centred ? Vec3(0.0f) : b.transform->ToWorldVector(local);
    b.shapeVersion = b.centred ? b.transform->scaleVersion() : b.transform->turnVersion();
  }
  b.trigger = c.isTrigger_;
  b.layer = c.object().layer();
  const std::uint32_t layerBit = LayerBit(b.layer);
  Place wanted = Place::Tree;
  if (!IsFinite(c.boundingCenter_) || !std::isfinite(c.boundingRadius_)) {
    wanted = Place::None;  // an object sent to infinity or NaN can be hit by nothing
  } else if (c.boundingRadius_ <= hash_.cellSize()) {
    wanted = Place::Hash;
  }
  if (wanted != b.place) Remove(b);

  if (wanted == Place::Hash) {
    if (b.place == Place::Hash) {
      hash_.Move(b.handle, c.boundingCenter_, c.boundingRadius_, layerBit, b.trigger);
      hash_.Get(b.handle).owner = c.owner_;
    } else {
      SpatialHash::Entry e;
      e.center = c.boundingCenter_;
      e.radius = c.boundingRadius_;
      e.layerBit = layerBit;
      e.serial = b.serial;
      e.collider = &c;
      e.owner = c.owner_;
      e.sphere = c.shape() == ColliderShape::Sphere;
      e.trigger = b.trigger;
      b.handle = hash_.Insert(e);
      b.place = Place::Hash;
    }
    c.centreInHash_ = sphere;
    b.shifts = sphere;
  } else if (wanted == Place::Tree) {
    if (b.place != Place::Tree) {
      b.handle = static_cast<std::uint32_t>(treeItems_.size());
      treeItems_.push_back(TreeItem{&c, b.serial, layerBit, index, b.trigger});
      treeBoxes_.push_back(c.bounds_);
      b.place = Place::Tree;
    } else {
      TreeItem& item = treeItems_[b.handle];
      item.layerBit = layerBit;
      item.trigger = b.trigger;
      treeBoxes_[b.handle] = c.bounds_;
    }
    treeDirty_ = true;
  }
}

void Physics::ShiftAcross(std::uint32_t index, const Vec3& centre) {
  if (!IsFinite(centre)) {
    Refresh(index);  // leaves the hash
    return;
  }
  hash_.ShiftAcross(bodies_[index].handle, centre);
}

void Physics::SyncTransforms() {
  // Transforms, hash locations and hash entries are scattered, so their lines are loaded ahead
  // of use: far ahead the transform's and the location's, nearer the entry, whose place the
  // location holds. A new layer marks the body dirty (SceneObject::SetLayer), so objects are
  // not read here.
  triggers_.clear();  // contacts are sorted later, so the order here does not matter
  if (holes_ > 0 && holes_ * 8 >= bodies_.size()) CloseHoles();
  const auto count = static_cast<std::uint32_t>(bodies_.size());
  // Inlined by force: the loop runs once per body, and the two copies below must not call.
  auto prefetch = [this](std::uint32_t i) __attribute__((always_inline)) {
    const Body& far = bodies_[i + kPrefetchAhead];
    if (far.transform) far.transform->PrefetchMoveLines();
    if (far.shifts) hash_.PrefetchLocation(far.handle);
    const Body& near = bodies_[i + kPrefetchAhead / 2];
    if (near.shifts) hash_.PrefetchEntry(near.handle);
  };
  auto sync = [this](std::uint32_t i) __attribute__((always_inline)) {
    Body& b = bodies_[i];
    const Transform* t = b.transform;
    if (!t) return;  // a hole
    const std::uint32_t version = t->toldVersion();
    if (version != b.version) {
      b.version = version;
      // A turn moves the centre of a sphere off its object's origin, never one on it.
      if (b.shifts && (b.centred ? t->toldScaleVersion() : t->toldTurnVersion()) == b.shapeVersion) {
        const Vec3& position = t->toldPosition();
        const Vec3 centre = b.centred ? position : position + b.offset;
        if (!hash_.ShiftInCell(b.handle, centre)) ShiftAcross(i, centre);
      } else {
        b.dirty = false;
        Refresh(i);
      }
    }
    if (b.trigger && b.place != Place::None) triggers_.push_back(i);
  };
  // The loads ahead run out before the bodies do, so the tail goes on without them.
  const std::uint32_t ahead = count > kPrefetchAhead ? count - kPrefetchAhead : 0;
  std::uint32_t i = 0;
  for (; i < ahead; ++i) {
    prefetch(i);
    sync(i);
  }
  for (; i < count; ++i) sync(i);
  pending_.clear();
  if (treeDirty_) RebuildTree();
  const Time& time = engine_.time();
  syncedFrame_ = time.frameCount;
  syncedStep_ = time.fixedStepCount;
  movesAtSync_ = Transform::colliderMoves();
}

void Physics::EnsureSynced() {
  const Time& time = engine_.time();
  if (time.frameCount != syncedFrame_ || time.fixedStepCount != syncedStep_) {
    if (Transform::colliderMoves() != movesAtSync_) {
      SyncTransforms();
      return;
    }
    // Nothing that carries a collider has changed since the last walk (the towers' scans of a
    // frame after its fixed step, typically): a walk would find every version as it left it.
    syncedFrame_ = time.frameCount;
    syncedStep_ = time.fixedStepCount;
  }
  for (std::uint32_t index : pending_) {
    Body& b = bodies_[index];
    b.dirty = false;
    b.version = b.transform->version();
    Refresh(index);
  }
  pending_.clear();
  if (treeDirty_) RebuildTree();
}

void Physics::RebuildTree() {
  tree_.Build(treeBoxes_);
  treeDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// Queries

template <class OnHit>
void Physics::Cast(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, std::uint32_t mask,
                   TriggerQuery triggers, float& limit, OnHit&& onHit) {
  const bool skipTriggers = triggers == TriggerQuery::Ignore;
  auto narrow = [&](Collider* c, std::uint32_t serial) {
    RayHit h;
    const bool ok = radius > 0.0f ? c->SphereCastShape(origin, radius, direction, limit, h)
                                  : c->RayCastShape(origin, direction, limit, h);
    if (!ok) return;
    h.collider = c;
    onHit(h, serial);
  };
  hash_.VisitRay(origin, direction, maxDistance, radius, limit, [&](const SpatialHash::Entry& e) {
    if (!(e.layerBit & mask) || (skipTriggers && e.trigger)) return;
    if (!SegmentNearSphere(origin, direction, limit, e.center, e.radius + radius)) return;
    // A sphere's shape is its entry: tested here, without asking the collider for its centre.
    if (e.sphere) {
      RayHit h;
      const bool ok = radius > 0.0f ? SphereCastSphere(origin, radius, direction, limit, e.center, e.radius, h)
                                    : RayCastSphere(origin, direction, limit, e.center, e.radius, h);
      if (!ok) return;
      h.collider = e.collider;
      onHit(h, e.serial);
      return;
    }
    narrow(e.collider, e.serial);
  });
  tree_.VisitRay(origin, direction, radius, limit, [&](std::uint32_t i) {
    const TreeItem& item = treeItems_[i];
    if (!(item.layerBit & mask) || (skipTriggers && item.trigger)) return;
    narrow(item.collider, item.serial);
  });
}

namespace {

// Keeps the nearest hit; equal distances go to the earlier registration.
struct Nearest {
  RayHit& best;
  float& limit;
  std::uint32_t serial = 0;
  bool found = false;
  void operator()(const RayHit& h, std::uint32_t s) {
    if (found && (h.distance > best.distance || (h.distance == best.distance && s > serial))) return;
    best = h;
    serial = s;
    found = true;
    limit = h.distance;
  }
};

}  // namespace

bool Physics::RayCast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                      std::uint32_t mask, TriggerQuery triggers) {
  Vec3 d;
  if (!Normalised(direction, d) || !IsFinite(origin) || !(maxDistance >= 0.0f)) return false;
  EnsureSynced();
  float limit = maxDistance;
  Nearest nearest{hit, limit};
  Cast(origin, d, 0.0f, maxDistance, mask, triggers, limit, nearest);
  return nearest.found;
}

int Physics::RayHits(const Vec3& origin, const Vec3& direction, std::vector<RayHit>& hits, float maxDistance,
                        std::uint32_t mask, TriggerQuery triggers) {
  hits.clear();
  Vec3 d;
  if (!Normalised(direction, d) || !IsFinite(origin) || !(maxDistance >= 0.0f)) return 0;
  EnsureSynced();
  float limit = maxDistance;
  std::vector<std::pair<std::uint32_t, RayHit>>& all = allHits_;
  all.clear();
  Cast(origin, d, 0.0f, maxDistance, mask, triggers, limit,
       [&](const RayHit& h, std::uint32_t serial) { all.emplace_back(serial, h); });
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  for (const auto& [serial, h] : all) hits.push_back(h);
  return static_cast<int>(hits.size());
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RayHit& hit, float maxDistance,
                         std::uint32_t mask, TriggerQuery triggers) {
  Vec3 d;
  if (!Normalised(direction, d) || !IsFinite(origin) || !(maxDistance >= 0.0f) || !(radius >= 0.0f) ||
      !std::isfinite(radius))
    return false;
  EnsureSynced();
  float limit = maxDistance;
  Nearest nearest{hit, limit};
  Cast(origin, d, radius, maxDistance, mask, triggers, limit, nearest);
  return nearest.found;
}

bool Physics::SegmentBlocked(const Vec3& start, const Vec3& end, RayHit& hit, std::uint32_t mask,
                       TriggerQuery triggers) {
  const Vec3 delta = end - start;
  const float length = glm::length(delta);
  if (!(length > 0.0f)) return false;
  return RayCast(start, delta / length, hit, length, mask, triggers);
}

int Physics::SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t mask,
                           TriggerQuery triggers) {
  out.clear();
  if (!IsFinite(center) || !(radius >= 0.0f)) return 0;
  EnsureSynced();
  // Found colliders go to `out` in visiting order; `order_` gets (serial, index) keys, sorted
  // afterwards so that callers see registration order.
  order_.clear();
  const bool skipTriggers = triggers == TriggerQuery::Ignore;
  auto add = [&](std::uint32_t serial, Collider* c) {
    order_.push_back((static_cast<std::uint64_t>(serial) << 32) | out.size());
    out.push_back(c);
  };
  const Aabb box{center - Vec3(radius), center + Vec3(radius)};
  hash_.VisitBox(box, [&](const SpatialHash::Entry& e) {
    const float reach = e.radius + radius;
    if (glm::length2(e.center - center) > reach * reach) return;
    if (!(e.layerBit & mask) || (skipTriggers && e.trigger)) return;
    if (e.sphere || e.collider->OverlapsSphere(center, radius)) add(e.serial, e.collider);
  });
  tree_.VisitBox(box, [&](std::uint32_t i) {
    const TreeItem& item = treeItems_[i];
    if (!(item.layerBit & mask) || (skipTriggers && item.trigger)) return;
    if (item.collider->OverlapsSphere(center, radius)) add(item.serial, item.collider);
  });
  const std::size_t n = order_.size();
  if (n > 1) {
    sorted_.resize(n);
    if (!PlaceByRank<std::int16_t>(order_.data(), out.data(), n, sorted_.data()) &&
        !PlaceByRank<std::int32_t>(order_.data(), out.data(), n, sorted_.data())) {
      SortBySerial(order_, orderScratch_);
      for (std::size_t i = 0; i < n; ++i) sorted_[i] = out[order_[i] & 0xFFFFFFFFu];
    }
    // Copied, not swapped: each caller's kept list keeps its own capacity, so lists of different
    // sizes never trade buffers and regrow.
    std::copy(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(n), out.begin());
  }
  return static_cast<int>(out.size());
}

std::vector<Collider*> Physics::SphereOverlap(const Vec3& center, float radius, std::uint32_t mask,
                                              TriggerQuery triggers) {
  std::vector<Collider*> out;
  SphereOverlap(center, radius, out, mask, triggers);
  return out;
}

bool Physics::AnyInSphere(const Vec3& center, float radius, std::uint32_t mask, TriggerQuery triggers) {
  std::vector<Collider*>& out = checkScratch_;
  return SphereOverlap(center, radius, out, mask, triggers) > 0;
}

// ---------------------------------------------------------------------------------------------
// Layers and trigger contacts

void Physics::SetLayersCollide(int layerA, int layerB, bool collide) {
  for (int layer : {layerA, layerB}) {
    if (layer < 0 || layer > 31) {
      Log::Error(fmt::format("Physics.SetLayersCollide: layer {} is outside 0..31", layer));
      return;
    }
  }
  if (collide) {
    collisionMasks_[layerA] |= LayerBit(layerB);
    collisionMasks_[layerB] |= LayerBit(layerA);
  } else {
    collisionMasks_[layerA] &= ~LayerBit(layerB);
    collisionMasks_[layerB] &= ~LayerBit(layerA);
  }
}

bool Physics::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
  return (collisionMasks_[layerA] & LayerBit(layerB)) != 0;
}

void Physics::CollectContacts(std::uint32_t triggerBody) {
  const Body& body = bodies_[triggerBody];
  Collider& self = *body.collider;
  const std::uint32_t serial = body.serial;
  const std::uint32_t layers = body.layer >= 0 && body.layer < 32 ? collisionMasks_[body.layer] : 0u;
  if (layers == 0) return;
  auto consider = [&](Collider* other, std::uint32_t otherSerial, std::uint32_t otherLayerBit) {
    if (other == &self || !(otherLayerBit & layers) || &other->object() == &self.object()) return;
    if (!CollidersOverlap(self, *other)) return;
    // Two triggers find each other twice; the key makes the copies equal.
    if (serial < otherSerial) {
      contacts_.push_back({(static_cast<std::uint64_t>(serial) << 32) | otherSerial, &self, other});
    } else {
      contacts_.push_back({(static_cast<std::uint64_t>(otherSerial) << 32) | serial, other, &self});
    }
  };
  const Aabb box = self.bounds();
  hash_.VisitBox(box, [&](const SpatialHash::Entry& e) {
    const Vec3 nearest = glm::clamp(e.center, box.min, box.max);
    if (glm::length2(nearest - e.center) > e.radius * e.radius) return;
    consider(e.collider, e.serial, e.layerBit);
  });
  tree_.VisitBox(box, [&](std::uint32_t i) {
    const TreeItem& item = treeItems_[i];
    consider(item.collider, item.serial, item.layerBit);
  });
}

bool Physics::IsCurrent(const Collider& collider, std::uint32_t serial) const {
  return collider.registered() && bodies_[collider.body_].serial == serial;
}

void Physics::Notify(Collider& self, std::uint32_t selfSerial, Collider& other) {
  if (!IsCurrent(self, selfSerial)) return;  // left play during an earlier report of this step
  SceneObject& object = self.object();
  // Index loop: a handler may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->IsAlive() && c->IsActiveAndEnabled()) c->OnTriggerContact(other);
  }
}

void Physics::FixedStep() {
  SyncTransforms();
  contacts_.clear();
  for (std::uint32_t t : triggers_) CollectContacts(t);
  auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  std::sort(contacts_.begin(), contacts_.end(), byKey);
  contacts_.erase(std::unique(contacts_.begin(), contacts_.end(),
                              [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                  contacts_.end());
  begun_.clear();
  std::set_difference(contacts_.begin(), contacts_.end(), previousContacts_.begin(), previousContacts_.end(),
                      std::back_inserter(begun_), byKey);
  std::swap(contacts_, previousContacts_);
  // Handlers may move, deactivate or destroy anything; each side is checked before it hears.
  for (const Pair& p : begun_) {
    const auto serialA = static_cast<std::uint32_t>(p.key >> 32);
    const auto serialB = static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu);
    if (!IsCurrent(*p.a, serialA) || !IsCurrent(*p.b, serialB)) continue;
    Notify(*p.a, serialA, *p.b);
    Notify(*p.b, serialB, *p.a);
  }
}

}  // namespace vessar::platform
