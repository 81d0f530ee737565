/*
 * Stores entries in chunks hung from hashed grid cells and keeps, in locations_, where each
 * handle's entry lies. Entries change slots when others are taken out or the table is rebuilt, but
 * handles stay the same, so whatever moves an entry must update its location too. Insertions and
 * moves also widen the range of cells and heights seen, which the queries use to narrow their
 * search.
 */
#include "platform/SpatialHash.h"

#include <algorithm>

namespace vessar::platform {

SpatialHash::SpatialHash(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize) { Rebucket(1024); }

void SpatialHash::SetCellSize(float cellSize) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes.
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) return;
  cellSize_ = cellSize;
  inverseCell_ = 1.0f / cellSize;
  // The cells seen are cells of the old size: the entries placed anew tell the new ones.
  lowCellX_ = lowCellZ_ = 0;
  highCellX_ = highCellZ_ = -1;
  Rebucket(heads_.size());
}

std::uint32_t SpatialHash::NextStamp() {
  // Rebucket marks buckets with 0 for "not visited", so on wrap-around the old marks are wiped and
  // counting restarts at 1; otherwise a bucket with an old mark could be skipped.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

void SpatialHash::Grow(const Vec3& center, float radius) {
  lowY_ = std::min(lowY_, center.y);
  highY_ = std::max(highY_, center.y);
  if (radius > maxRadius_) maxRadius_ = radius;
}

void SpatialHash::GrowCells(std::int32_t cx, std::int32_t cz) {
  // A high cell below the low one means that no cell has been seen, so the first one sets both
  // ends.
  if (highCellX_ < lowCellX_) {
    lowCellX_ = highCellX_ = cx;
    lowCellZ_ = highCellZ_ = cz;
    return;
  }
  lowCellX_ = std::min(lowCellX_, cx);
  highCellX_ = std::max(highCellX_, cx);
  lowCellZ_ = std::min(lowCellZ_, cz);
  highCellZ_ = std::max(highCellZ_, cz);
}

Aabb SpatialHash::CentreBox() const {
  // A cell wider on each side: cell edges times the cell size round either way.
  const auto edge = [this](std::int32_t cell) { return static_cast<float>(cell) * cellSize_; };
  // With cell size 4 and only cell 0 seen, x runs from -4 to 8, although the cell itself covers 0
  // to 4.
  return Aabb{Vec3(edge(lowCellX_ - 1), lowY_, edge(lowCellZ_ - 1)),
              Vec3(edge(highCellX_ + 2), highY_, edge(highCellZ_ + 2))};
}

std::uint32_t SpatialHash::NewChunk() {
  std::uint32_t c = freeChunk_;
  if (c != kNone) {
    freeChunk_ = chunks_[c].next;
  } else {
    c = static_cast<std::uint32_t>(chunks_.size());
    chunks_.emplace_back();  // within the reserve: see ReserveChunks
  }
  return c;
}

// Each bucket has at most one part-full chunk, so size + size / kChunkEntries chunks always
// suffice; reserved as the entries grow, so that steady play never reallocates the pool.
void SpatialHash::ReserveChunks() {
  // For 10 entries this asks for 10 + 3 + 1 = 14 chunks.
  const std::size_t need = size_ + size_ / kChunkEntries + 1;
  if (chunks_.capacity() < need) chunks_.reserve(std::max(need, chunks_.capacity() * 2));
}

void SpatialHash::Place(std::uint32_t handle, Entry entry) {
  Location& l = locations_[handle];
  // With cell size 4, a centre at x = 9 scales to 2.25: cell 2, with x0 = 2 and x1 = 3. At x = -1
  // it scales to -0.25: cell -1, with the range -1 to 0.
  l.cx = Cell(entry.center.x);
  l.cz = Cell(entry.center.z);
  l.bucket = Bucket(l.cx, l.cz);
  GrowCells(l.cx, l.cz);
  // Below 2^22 a cell index and the one after it are exact floats, and a scaled centre between
  // them has that cell's index as its floor.
  constexpr std::int32_t kExact = 1 << 22;
  const bool exact = l.cx > -kExact && l.cx < kExact && l.cz > -kExact && l.cz < kExact;
  l.x0 = exact ? static_cast<float>(l.cx) : 1.0f;
  l.x1 = exact ? static_cast<float>(l.cx + 1) : 0.0f;
  l.z0 = exact ? static_cast<float>(l.cz) : 1.0f;
  l.z1 = exact ? static_cast<float>(l.cz + 1) : 0.0f;
  std::uint32_t head = heads_[l.bucket];
  // A full head is pushed down the list behind a new chunk, which keeps the head the only chunk
  // that may be part full.
  if (head == kNone || chunks_[head].count == kChunkEntries) {
    const std::uint32_t c = NewChunk();
    chunks_[c].next = head;
    chunks_[c].count = 0;
    heads_[l.bucket] = head = c;
  }
  Chunk& chunk = chunks_[head];
  entry.handle = handle;
  l.chunk = head;
  l.slot = chunk.count++;
  l.offset = OffsetOf(l.chunk, l.slot);
  chunk.entries[l.slot] = entry;
}

void SpatialHash::TakeOut(std::uint32_t handle) {
  const Location l = locations_[handle];
  const std::uint32_t head = heads_[l.bucket];
  Chunk& first = chunks_[head];
  // The last entry of the head chunk is the one to give up, so that the chunks behind it stay
  // full.
  const std::uint32_t last = first.count - 1;
  if (l.chunk != head || l.slot != last) {
    // The bucket's last entry fills the hole.
    Entry& hole = EntryAt(l);
    hole = first.entries[last];
    Location& moved = locations_[hole.handle];
    moved.chunk = l.chunk;
    moved.slot = l.slot;
    moved.offset = l.offset;
  }
  // An emptied head leaves the bucket for the free list, its count of 0 keeping VisitAll from
  // handing out old entries.
  if (--first.count == 0) {
    heads_[l.bucket] = first.next;
    first.next = freeChunk_;
    freeChunk_ = head;
  }
}

std::uint32_t SpatialHash::Insert(const Entry& entry) {
  std::uint32_t handle;
  if (!freeHandles_.empty()) {
    handle = freeHandles_.back();
    freeHandles_.pop_back();
  } else {
    handle = static_cast<std::uint32_t>(locations_.size());
    locations_.emplace_back();
    freeHandles_.reserve(locations_.capacity());  // so that removing never allocates
  }
  // The ranges start afresh with the first entry of an empty hash; Remove leaves them as they are.
  if (size_ == 0) {
    lowCellX_ = lowCellZ_ = 0;
    highCellX_ = highCellZ_ = -1;
    lowY_ = std::numeric_limits<float>::infinity();
    highY_ = -std::numeric_limits<float>::infinity();
    maxRadius_ = 0.0f;
  }
  ++size_;
  ReserveChunks();
  Grow(entry.center, entry.radius);
  Place(handle, entry);
  // Entry 1025 doubles the first 1024 buckets to 2048. Doubling keeps the count a power of two, as
  // bucketMask_ needs, and the new entry is already placed, so it is collected with the rest.
  if (size_ > heads_.size()) Rebucket(heads_.size() * 2);
  return handle;
}

void SpatialHash::Remove(std::uint32_t handle) {
  TakeOut(handle);
  freeHandles_.push_back(handle);
  --size_;
}

void SpatialHash::Move(std::uint32_t handle, const Vec3& center, float radius, std::uint32_t layerBit,
                       bool trigger) {
  Grow(center, radius);
  Entry e = EntryAt(locations_[handle]);
  e.center = center;
  e.radius = radius;
  e.layerBit = layerBit;
  e.trigger = trigger;
  Relocate(handle, e);
}

void SpatialHash::ShiftAcross(std::uint32_t handle, const Vec3& center) {
  lowY_ = std::min(lowY_, center.y);
  highY_ = std::max(highY_, center.y);
  // A copy, since Relocate may fill the old slot with another entry before placing this one.
  Entry e = EntryAt(locations_[handle]);
  e.center = center;
  Relocate(handle, e);
}

void SpatialHash::Relocate(std::uint32_t handle, const Entry& entry) {
  const Location& l = locations_[handle];
  // Staying in the same cell needs only an overwrite in place, with no change to the chunks or the
  // location.
  if (Cell(entry.center.x) == l.cx && Cell(entry.center.z) == l.cz) {
    EntryAt(l) = entry;
    return;
  }
  TakeOut(handle);
  Place(handle, entry);
}

void SpatialHash::Rebucket(std::size_t bucketCount) {
  // The entries are copied out first because the buckets and the pool are wiped before they are
  // placed again under their old handles.
  std::vector<Entry> all;
  all.reserve(size_);
  auto collect = [&all](const Entry& e) { all.push_back(e); };
  VisitAll(collect);
  heads_.assign(bucketCount, kNone);
  chunks_.clear();  // keeps its reserve
  freeChunk_ = kNone;
  stamps_.assign(bucketCount, 0u);
  stamp_ = 0;
  bucketMask_ = static_cast<std::uint32_t>(bucketCount - 1);
  for (const Entry& e : all) Place(e.handle, e);
}

}  // namespace vessar::platform
