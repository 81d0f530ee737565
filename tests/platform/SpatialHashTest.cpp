#include "platform/SpatialHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vessar::platform {
namespace {

std::vector<std::uint32_t> SerialsNear(SpatialHash& hash, const Vec3& at) {
  std::vector<std::uint32_t> found;
  hash.VisitBox(Aabb{at - Vec3(0.25f), at + Vec3(0.25f)}, [&](const SpatialHash::Entry& e) {
    if (e.center == at) found.push_back(e.serial);
  });
  return found;
}

// Shifting a centre must bucket it as a full move does, at and around cell edges and far out,
// where the cell is told by working it out rather than by the kept range.
TEST(SpatialHashTest, ShiftFindsTheEntryWhereAMoveWould) {
  struct Case {
    const char* name;
    Vec3 to;
  };
  const Case cases[] = {
      {"within the cell", {1.5f, 0.0f, 2.5f}},
      {"far into the next cell", {7.5f, 0.0f, 1.0f}},
      {"back to the first", {1.0f, 0.0f, 1.0f}},
      {"just below the edge", {std::nextafter(4.0f, 0.0f), 0.0f, 1.0f}},
      {"on the edge", {4.0f, 0.0f, 1.0f}},
      {"back across the edge", {3.0f, 0.0f, 1.0f}},
      {"just below zero", {-1e-7f, 0.0f, -1e-7f}},
      {"negative zero", {-0.0f, 5.0f, -0.0f}},
      {"beyond exact cell edges", {3.0e7f, 0.0f, -3.0e7f}},
      {"along the same far cell", {3.0e7f + 2.0f, 0.0f, -3.0e7f}},
      {"clamped far out", {1e12f, 0.0f, 1e12f}},
      {"home again", {0.5f, 0.0f, 0.5f}},
  };
  SpatialHash shifted(4.0f), moved(4.0f);
  SpatialHash::Entry e;
  e.center = Vec3(0.5f);
  e.radius = 0.5f;
  e.layerBit = 1;
  e.serial = 7;
  SpatialHash::Entry other = e;
  other.center = Vec3(3.5f, 0.0f, 1.0f);  // shares the first cell: leaving it moves this one
  other.serial = 8;
  const std::uint32_t a = shifted.Insert(e), b = moved.Insert(e);
  shifted.Insert(other);
  moved.Insert(other);
  Vec3 from = e.center;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shifted.Shift(a, c.to);
    moved.Move(b, c.to, e.radius, e.layerBit, false);
    EXPECT_EQ(SerialsNear(shifted, c.to), std::vector<std::uint32_t>{7});
    EXPECT_EQ(SerialsNear(shifted, c.to), SerialsNear(moved, c.to));
    EXPECT_TRUE(SerialsNear(shifted, from).empty());
    EXPECT_EQ(SerialsNear(shifted, other.center), std::vector<std::uint32_t>{8});
    EXPECT_EQ(shifted.Get(a).radius, e.radius);
    EXPECT_EQ(shifted.Get(a).layerBit, e.layerBit);
    from = c.to;
  }
}

}  // namespace
}  // namespace vessar::platform
