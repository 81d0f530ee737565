#pragma once
// Uniform grid over the ground plane (x, z) for the many small colliders that move: creeps,
// shots, towers. Each entry sits in the one cell of its centre; queries widen their cell range
// by the largest radius seen, so an entry no larger than a cell is always found. Cells are
// hashed into a power-of-two bucket table; entries of different cells may share a bucket, and
// callers test every entry they are handed.
//
// A bucket is a list of fixed-size chunks taken from one pool that never shrinks, reserved for
// the worst spread of the entries as they are inserted: entries crossing cells as they move never
// allocate, however the crowd spreads over the buckets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Collider.h"

namespace vessar::platform {

class SpatialHash {
 public:
  struct Entry {
    Vec3 center{0.0f};
    float radius = 0.0f;
    std::uint32_t layerBit = 0;
    std::uint32_t serial = 0;  // registration order, for stable query results
    Collider* collider = nullptr;
    Component* owner = nullptr;  // the collider's owner, copied at each refresh
    std::uint32_t handle = 0;
    bool sphere = false;  // the bounding sphere is the shape itself
    bool trigger = false;
  };

  explicit SpatialHash(float cellSize = 4.0f);

  float cellSize() const { return cellSize_; }
  // Re-buckets every entry.
  void SetCellSize(float cellSize);
  std::size_t size() const { return size_; }
  // Largest radius inserted since the hash was last empty.
  float maxRadius() const { return maxRadius_; }

  std::uint32_t Insert(const Entry& entry);  // returns the entry's handle
  void Remove(std::uint32_t handle);
  void Move(std::uint32_t handle, const Vec3& center, float radius, std::uint32_t layerBit, bool trigger);
  // A move of the centre alone, radius, layer and trigger as they were: what a walking creep's
  // sphere needs in every step, mostly without leaving its cell.
  void Shift(std::uint32_t handle, const Vec3& center) {
    if (!ShiftInCell(handle, center)) ShiftAcross(handle, center);
  }
  // The common case of Shift: the centre stays in its cell and within the heights the hash has
  // seen, which a centre that is not finite never does (NaN fails every comparison). False
  // otherwise, changing nothing, for ShiftAcross to do the rest.
  bool ShiftInCell(std::uint32_t handle, const Vec3& center) {
    const Location& l = locations_[handle];
    const float x = center.x * inverseCell_, z = center.z * inverseCell_;
    if (!(x >= l.x0 && x < l.x1 && z >= l.z0 && z < l.z1 && center.y >= lowY_ && center.y <= highY_)) return false;
    EntryAt(l).center = center;
    return true;
  }
  void ShiftAcross(std::uint32_t handle, const Vec3& center);
  // Start loading what a shift of `handle` reads: its location first, then (once that is in)
  // the entry, for writing.
  void PrefetchLocation(std::uint32_t handle) const { __builtin_prefetch(&locations_[handle]); }
  void PrefetchEntry(std::uint32_t handle) const { __builtin_prefetch(&EntryAt(locations_[handle]), 1); }
  Entry& Get(std::uint32_t handle) { return EntryAt(locations_[handle]); }
  const Entry& Get(std::uint32_t handle) const { return EntryAt(locations_[handle]); }

  // Hands f(const Entry&) every entry whose centre may lie within maxRadius() of the box,
  // each at most once.
  template <class F>
  void VisitBox(const Aabb& box, F&& f);

  // Walks the cells under the ray origin + t * direction, t in [0, tMax], nearest first, and
  // hands f(const Entry&) every entry that may lie within maxRadius() + sweep of the ray.
  // Stops once the cells left are all farther than `limit`, which f may lower as it finds hits.
  template <class F>
  void VisitRay(const Vec3& origin, const Vec3& direction, float tMax, float sweep, const float& limit, F&& f);

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // Three entries and the links fill three cache lines: most buckets hold a few entries, and a
  // larger chunk would spread a sparse field over more memory than the cache holds.
  static constexpr std::uint32_t kChunkEntries = 3;
  // A bucket's first chunk is the only one that may be part full; `next` also links free chunks.
  // The links take 16 bytes so that every entry's centre lies within one line (at 16, 64 and 112):
  // a shift writes one line of the hash.
  struct alignas(64) Chunk {
    std::uint32_t next = kNone;
    std::uint32_t count = 0;
    std::uint64_t unused = 0;
    Entry entries[kChunkEntries];
  };
  static_assert(sizeof(Entry) == 48 && offsetof(Chunk, entries) == 16, "entry centres straddle cache lines");
  struct Location {
    std::uint32_t bucket = 0;
    std::uint32_t chunk = 0;
    std::uint32_t slot = 0;
    std::int32_t cx = 0;
    std::int32_t cz = 0;
    // The cell as a range of centre / cellSize: a centre in it stays in the cell, told by four
    // comparisons instead of working the cell out. Empty where the cell lies too far out for
    // float to hold its edges exactly; Cell decides there.
    float x0 = 1.0f, x1 = 0.0f, z0 = 1.0f, z1 = 0.0f;
    // The entry's place as bytes from the pool's start: one add finds it, where chunk and slot
    // take two multiplications.
    std::uint32_t offset = 0;
  };
  Entry& EntryAt(const Location& l) { return *reinterpret_cast<Entry*>(reinterpret_cast<char*>(chunks_.data()) + l.offset); }
  const Entry& EntryAt(const Location& l) const {
    return *reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(chunks_.data()) + l.offset);
  }
  static std::uint32_t OffsetOf(std::uint32_t chunk, std::uint32_t slot) {
    return static_cast<std::uint32_t>(chunk * sizeof(Chunk) + offsetof(Chunk, entries) + slot * sizeof(Entry));
  }

  std::int32_t Cell(float v) const {
    float c = v * inverseCell_;
    if (!(c > -1e9f)) c = -1e9f;  // also catches NaN
    if (c > 1e9f) c = 1e9f;
    // Floor by hand: std::floor is a library call on the baseline x86-64 instruction set.
    const auto i = static_cast<std::int32_t>(c);
    return i - (c < static_cast<float>(i) ? 1 : 0);
  }
  std::uint32_t Bucket(std::int32_t cx, std::int32_t cz) const {
    std::uint32_t h = static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^ static_cast<std::uint32_t>(cz) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & bucketMask_;
  }
  void Place(std::uint32_t handle, Entry entry);
  void Relocate(std::uint32_t handle, const Entry& entry);  // to the cell of its centre
  void TakeOut(std::uint32_t handle);
  void Grow(const Vec3& center, float radius);
  void GrowCells(std::int32_t cx, std::int32_t cz);
  // The world box that holds every centre the hash has seen, from the cells and heights.
  Aabb CentreBox() const;
  void Rebucket(std::size_t bucketCount);
  void ReserveChunks();
  std::uint32_t NewChunk();
  std::uint32_t NextStamp();
  template <class F>
  void VisitBucket(std::uint32_t bucket, std::uint32_t stamp, F& f) {
    if (stamps_[bucket] == stamp) return;
    stamps_[bucket] = stamp;
    for (std::uint32_t c = heads_[bucket]; c != kNone;) {
      const Chunk& chunk = chunks_[c];
      for (std::uint32_t i = 0; i < chunk.count; ++i) f(chunk.entries[i]);
      c = chunk.next;
    }
  }
  // Free chunks are empty, so the pool in order holds every entry once.
  template <class F>
  void VisitAll(F& f) {
    for (const Chunk& chunk : chunks_)
      for (std::uint32_t i = 0; i < chunk.count; ++i) f(chunk.entries[i]);
  }

  float cellSize_;
  float inverseCell_;
  std::vector<std::uint32_t> heads_;  // by bucket: its first chunk, or kNone
  std::vector<Chunk> chunks_;
  std::uint32_t freeChunk_ = kNone;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t bucketMask_ = 0;
  std::uint32_t stamp_ = 0;
  std::vector<Location> locations_;  // by handle
  std::vector<std::uint32_t> freeHandles_;
  std::size_t size_ = 0;
  // Every centre since the hash was last empty lies in these cells and between these heights.
  // Kept as cells rather than a box of centres, so that a centre moving within its cell needs no
  // test against the box.
  std::int32_t lowCellX_ = 0, highCellX_ = -1, lowCellZ_ = 0, highCellZ_ = -1;
  float lowY_ = std::numeric_limits<float>::infinity(), highY_ = -std::numeric_limits<float>::infinity();
  float maxRadius_ = 0.0f;
};

template <class F>
void SpatialHash::VisitBox(const Aabb& box, F&& f) {
  if (size_ == 0) return;
  const float m = maxRadius_;
  const float loY = std::max(box.min.y - m, lowY_), hiY = std::min(box.max.y + m, highY_);
  if (!(loY <= hiY)) return;
  // The cells of the widened box clamped to the cells seen: the range the box of the centres
  // would give, as a cell is a monotonic function of the coordinate.
  const std::int32_t x0 = std::max(Cell(box.min.x - m), lowCellX_), x1 = std::min(Cell(box.max.x + m), highCellX_);
  const std::int32_t z0 = std::max(Cell(box.min.z - m), lowCellZ_), z1 = std::min(Cell(box.max.z + m), highCellZ_);
  if (x0 > x1 || z0 > z1) return;
  const std::int64_t cells = (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(z1) - z0 + 1);
  if (cells >= static_cast<std::int64_t>(heads_.size())) {
    VisitAll(f);
    return;
  }
  const std::uint32_t stamp = NextStamp();
  for (std::int32_t z = z0; z <= z1; ++z)
    for (std::int32_t x = x0; x <= x1; ++x) VisitBucket(Bucket(x, z), stamp, f);
}

template <class F>
void SpatialHash::VisitRay(const Vec3& origin, const Vec3& d, float tMax, float sweep, const float& limit, F&& f) {
  if (size_ == 0) return;
  const float margin = maxRadius_ + sweep;
  const Aabb centres = CentreBox();
  const Aabb box{centres.min - Vec3(margin), centres.max + Vec3(margin)};
  float t0 = 0.0f, t1 = tMax;
  if (!ClipToBox(box, origin, d, t0, t1)) return;
  const float reach = std::ceil(margin * inverseCell_);
  const std::int64_t k = reach > 1e4f ? 10000 : static_cast<std::int64_t>(reach);
  if ((2 * k + 2) * (2 * k + 2) >= static_cast<std::int64_t>(heads_.size())) {
    VisitAll(f);  // a sweep so wide that the walk would visit every bucket many times over
    return;
  }
  const std::int32_t minX = Cell(box.min.x), maxX = Cell(box.max.x);
  const std::int32_t minZ = Cell(box.min.z), maxZ = Cell(box.max.z);
  const Vec3 start = origin + d * t0;
  std::int32_t ix = glm::clamp(Cell(start.x), minX, maxX);
  std::int32_t iz = glm::clamp(Cell(start.z), minZ, maxZ);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const int stepX = d.x > 0.0f ? 1 : (d.x < 0.0f ? -1 : 0);
  const int stepZ = d.z > 0.0f ? 1 : (d.z < 0.0f ? -1 : 0);
  float nextX = stepX == 0 ? kInf : ((static_cast<float>(ix) + (stepX > 0 ? 1.0f : 0.0f)) * cellSize_ - origin.x) / d.x;
  float nextZ = stepZ == 0 ? kInf : ((static_cast<float>(iz) + (stepZ > 0 ? 1.0f : 0.0f)) * cellSize_ - origin.z) / d.z;
  const float deltaX = stepX == 0 ? kInf : cellSize_ / std::abs(d.x);
  const float deltaZ = stepZ == 0 ? kInf : cellSize_ / std::abs(d.z);
  const std::uint32_t stamp = NextStamp();
  float tCell = t0;
  while (tCell <= limit) {
    // The piece of the ray inside this cell, widened by the margin, picks the cells to visit:
    // mostly this one alone, its neighbours only where the ray passes near a border.
    const float tOut = std::min({nextX, nextZ, t1});
    const Vec3 a = origin + d * tCell;
    const Vec3 b = origin + d * std::min(tOut, limit);
    const std::int32_t x0 = Cell(std::min(a.x, b.x) - margin), x1 = Cell(std::max(a.x, b.x) + margin);
    const std::int32_t z0 = Cell(std::min(a.z, b.z) - margin), z1 = Cell(std::max(a.z, b.z) + margin);
    for (std::int32_t z = z0; z <= z1; ++z)
      for (std::int32_t x = x0; x <= x1; ++x) VisitBucket(Bucket(x, z), stamp, f);
    if (tOut >= t1) return;
    if (nextX < nextZ) {
      ix += stepX;
      tCell = nextX;
      nextX += deltaX;
    } else {
      iz += stepZ;
      tCell = nextZ;
      nextZ += deltaZ;
    }
    if (ix < minX || ix > maxX || iz < minZ || iz > maxZ) return;
  }
}

}  // namespace vessar::platform
