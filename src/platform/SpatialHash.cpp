#include "platform/SpatialHash.h"

#include <algorithm>

namespace vessar::platform {

SpatialHash::SpatialHash(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize) { Rebucket(1024); }

void SpatialHash::SetCellSize(float cellSize) {
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) return;
  cellSize_ = cellSize;
  inverseCell_ = 1.0f / cellSize;
  Rebucket(buckets_.size());
}

std::uint32_t SpatialHash::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

void SpatialHash::Grow(const Vec3& center, float radius) {
  centers_.Grow(center);
  if (radius > maxRadius_) maxRadius_ = radius;
}

void SpatialHash::Place(std::uint32_t handle, Entry entry) {
  Location& l = locations_[handle];
  l.cx = Cell(entry.center.x);
  l.cz = Cell(entry.center.z);
  l.bucket = Bucket(l.cx, l.cz);
  auto& bucket = buckets_[l.bucket];
  l.index = static_cast<std::uint32_t>(bucket.size());
  entry.handle = handle;
  const Entry* before = bucket.data();
  bucket.push_back(entry);
  if (bucket.data() != before) {
    for (Entry& e : bucket) locations_[e.handle].entry = &e;
  } else {
    l.entry = &bucket.back();
  }
}

void SpatialHash::TakeOut(std::uint32_t handle) {
  const Location l = locations_[handle];
  auto& bucket = buckets_[l.bucket];
  if (l.index + 1 != bucket.size()) {
    bucket[l.index] = bucket.back();
    Location& moved = locations_[bucket[l.index].handle];
    moved.index = l.index;
    moved.entry = &bucket[l.index];
  }
  bucket.pop_back();
}

std::uint32_t SpatialHash::Insert(const Entry& entry) {
  std::uint32_t handle;
  if (!freeHandles_.empty()) {
    handle = freeHandles_.back();
    freeHandles_.pop_back();
  } else {
    handle = static_cast<std::uint32_t>(locations_.size());
    locations_.emplace_back();
  }
  if (size_ == 0) {
    centers_ = Aabb{};
    maxRadius_ = 0.0f;
  }
  ++size_;
  Grow(entry.center, entry.radius);
  Place(handle, entry);
  if (size_ > buckets_.size()) Rebucket(buckets_.size() * 2);
  return handle;
}

void SpatialHash::Remove(std::uint32_t handle) {
  TakeOut(handle);
  freeHandles_.push_back(handle);
  --size_;
}

void SpatialHash::Move(std::uint32_t handle, const Vec3& center, float radius, std::uint32_t layerBit,
                       bool trigger) {
  const Location& l = locations_[handle];
  Grow(center, radius);
  if (Cell(center.x) == l.cx && Cell(center.z) == l.cz) {
    Entry& e = *l.entry;
    e.center = center;
    e.radius = radius;
    e.layerBit = layerBit;
    e.trigger = trigger;
    return;
  }
  Entry e = *l.entry;
  e.center = center;
  e.radius = radius;
  e.layerBit = layerBit;
  e.trigger = trigger;
  TakeOut(handle);
  Place(handle, e);
}

void SpatialHash::Rebucket(std::size_t bucketCount) {
  std::vector<Entry> all;
  all.reserve(size_);
  for (auto& bucket : buckets_)
    for (const Entry& e : bucket) all.push_back(e);
  buckets_.assign(bucketCount, {});
  stamps_.assign(bucketCount, 0u);
  stamp_ = 0;
  bucketMask_ = static_cast<std::uint32_t>(bucketCount - 1);
  for (const Entry& e : all) Place(e.handle, e);
}

}  // namespace vessar::platform
