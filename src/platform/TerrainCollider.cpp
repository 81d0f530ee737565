/*
 * Collides rays and spheres with a regular grid of heights, each cell split into two triangles
 * along the diagonal from its low x, low z corner to the opposite one. The setters only store
 * values and report a changed shape; UpdateWorldShape then checks the grid and caches the corner,
 * the bounds and a validity flag. The queries read that cached state, so a changed grid has to
 * pass through UpdateWorldShape before they are asked. Rays walk the grid cell by cell, sphere
 * casts are reduced to such a ray, and overlaps measure distances to triangles.
 */
#include "platform/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace vessar::platform {
namespace {

// Nearest point of triangle abc to p.
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Sorts p into the region of a corner, an edge or the face from dot products alone; each early
  // return relies on the earlier ones having failed.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge. With
  // a = (0,0,0), b = (2,0,0) and p.x = 0.5, d1 = 1 and d3 = -3 give 0.25, the point at x = 0.5.
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void TerrainCollider::SetOrigin(const Vec3& origin) {
  origin_ = origin;
  ShapeChanged();
}

void TerrainCollider::SetCellSize(float cellSize) {
  cellSize_ = cellSize;
  // A new cell size may bring a new fault, so the next failed check logs again. SetOrigin leaves
  // the flag alone because CheckGrid does not look at the origin.
  faultLogged_ = false;
  ShapeChanged();
}

void TerrainCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> heights) {
  samplesX_ = samplesX;
  samplesZ_ = samplesZ;
  heights_ = std::move(heights);
  faultLogged_ = false;
  ShapeChanged();
}

// Returns the first fault as text, or an empty string for a usable grid.
std::string TerrainCollider::CheckGrid() const {
  if (samplesX_ < 2 || samplesZ_ < 2)
    return fmt::format("samplesX and samplesZ must be at least 2 (found {} x {})", samplesX_, samplesZ_);
  // The negated comparison also rejects NaN; isfinite is left to reject infinity.
  if (!(cellSize_ > 0.0f) || !std::isfinite(cellSize_))
    return fmt::format("cellSize must be a number above 0 (found {})", cellSize_);
  // Widened before multiplying, as 65536 x 65536 samples would overflow a 32-bit int.
  const long long needed = static_cast<long long>(samplesX_) * samplesZ_;
  if (static_cast<long long>(heights_.size()) != needed)
    return fmt::format("heights holds {} values, samplesX x samplesZ = {} x {} needs {}", heights_.size(),
                       samplesX_, samplesZ_, needed);
  for (std::size_t k = 0; k < heights_.size(); ++k)
    if (!std::isfinite(heights_[k])) return fmt::format("heights[{}] is not a finite number", k);
  return {};
}

void TerrainCollider::UpdateWorldShape() {
  // Only the object's position enters, so its rotation and scale do not affect the terrain. Set
  // ahead of the check because SampleHeight returns corner_.y even for an invalid grid.
  corner_ = transform().position() + origin_;
  const std::string fault = CheckGrid();
  valid_ = fault.empty();
  if (!valid_) {
    if (!faultLogged_) Log::Error(fmt::format("TerrainCollider on '{}': {}", object().name, fault));
    faultLogged_ = true;
    bounds_ = Aabb{};
    boundingCenter_ = corner_;
    boundingRadius_ = 0.0f;
    return;
  }
  const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
  bounds_.min = corner_ + Vec3(0.0f, *low, 0.0f);
  // n samples span n - 1 cells: 5 samples at cell size 2 reach 8 units.
  bounds_.max = corner_ + Vec3((samplesX_ - 1) * cellSize_, *high, (samplesZ_ - 1) * cellSize_);
  boundingCenter_ = (bounds_.min + bounds_.max) * 0.5f;
  boundingRadius_ = glm::length(bounds_.max - bounds_.min) * 0.5f;
}

float TerrainCollider::CellHeight(int i, int j, float lx, float lz) const {
  const float fx = glm::clamp(lx / cellSize_ - static_cast<float>(i), 0.0f, 1.0f);
  const float fz = glm::clamp(lz / cellSize_ - static_cast<float>(j), 0.0f, 1.0f);
  const float h00 = H(i, j), h10 = H(i + 1, j), h01 = H(i, j + 1), h11 = H(i + 1, j + 1);
  // Both formulas give h00 + fx * (h11 - h00) on the diagonal, so the surface has no step there.
  // With fx = 0.75, fz = 0.25, h00 = 0, h10 = 4 and h11 = 8 the height is 3 + 1 = 4.
  if (fx >= fz) return h00 + fx * (h10 - h00) + fz * (h11 - h10);
  return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

float TerrainCollider::SampleHeight(const Vec3& worldPosition) const {
  if (!valid_) return corner_.y;
  const float lx = glm::clamp(worldPosition.x - corner_.x, 0.0f, (samplesX_ - 1) * cellSize_);
  const float lz = glm::clamp(worldPosition.z - corner_.z, 0.0f, (samplesZ_ - 1) * cellSize_);
  // A position on the far edge belongs to the last cell, at fraction 1; without the limit
  // CellHeight would read past the last sample. Positions outside the grid were already clamped to
  // its edge.
  const int i = std::min(static_cast<int>(lx / cellSize_), samplesX_ - 2);
  const int j = std::min(static_cast<int>(lz / cellSize_), samplesZ_ - 2);
  return corner_.y + CellHeight(i, j, lx, lz);
}

bool TerrainCollider::RayCell(int i, int j, const Vec3& o, const Vec3& d, float tMin, float tMax, float& t,
                              Vec3& normal) const {
  const float cs = cellSize_;
  const float x0 = static_cast<float>(i) * cs, z0 = static_cast<float>(j) * cs;
  const float h00 = H(i, j), h10 = H(i + 1, j), h01 = H(i, j + 1), h11 = H(i + 1, j + 1);
  // Each triangle is the plane y = a + b x + c z over its half of the cell.
  struct Plane {
    float b, c;
    bool lowerRight;  // the half where the x fraction is at least the z fraction
  };
  const Plane planes[2] = {{(h10 - h00) / cs, (h11 - h10) / cs, true}, {(h11 - h01) / cs, (h01 - h00) / cs, false}};
  constexpr float kEdge = 1e-4f;
  bool found = false;
  for (const Plane& pl : planes) {
    const float denom = d.y - pl.b * d.x - pl.c * d.z;  // dot(d, upward normal)
    if (denom >= -1e-9f) continue;                     // parallel, or coming from below
    const float a = h00 - pl.b * x0 - pl.c * z0;
    // Puts the ray into the plane equation and solves for t: flat ground at 2 and a ray straight
    // down from 10 give (2 - 10) / -1 = 8.
    const float tt = (a + pl.b * o.x + pl.c * o.z - o.y) / denom;
    if (tt < tMin || tt > tMax || (found && tt >= t)) continue;
    const float fx = (o.x + d.x * tt - x0) / cs, fz = (o.z + d.z * tt - z0) / cs;
    // The tolerance keeps a hit on a shared edge from being rounded out of both neighbours.
    if (fx < -kEdge || fx > 1.0f + kEdge || fz < -kEdge || fz > 1.0f + kEdge) continue;
    if (pl.lowerRight ? fx < fz - kEdge : fz < fx - kEdge) continue;
    t = tt;
    normal = glm::normalize(Vec3(-pl.b, 1.0f, -pl.c));
    found = true;
  }
  return found;
}

bool TerrainCollider::RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   RayHit& hit) const {
  if (!valid_) return false;
  float t0 = 0.0f, t1 = maxDistance;
  if (!ClipToBox(bounds_, origin, direction, t0, t1)) return false;
  const Vec3 o = origin - corner_;
  const float cs = cellSize_;
  const int cellsX = samplesX_ - 1, cellsZ = samplesZ_ - 1;
  const Vec3 start = o + direction * t0;
  // Clamped because an entry point on the border can round to just outside the grid.
  int i = glm::clamp(static_cast<int>(std::floor(start.x / cs)), 0, cellsX - 1);
  int j = glm::clamp(static_cast<int>(std::floor(start.z / cs)), 0, cellsZ - 1);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const int stepX = direction.x > 0.0f ? 1 : (direction.x < 0.0f ? -1 : 0);
  const int stepZ = direction.z > 0.0f ? 1 : (direction.z < 0.0f ? -1 : 0);
  // Ray distance to the next x border: at cell size 2, o.x = 1 and direction.x = 0.5 the border x
  // = 2 comes at t = 2, and later ones every 4. An axis without movement gets infinity and is not
  // stepped.
  float nextX = stepX == 0 ? kInf : ((i + (stepX > 0 ? 1 : 0)) * cs - o.x) / direction.x;
  float nextZ = stepZ == 0 ? kInf : ((j + (stepZ > 0 ? 1 : 0)) * cs - o.z) / direction.z;
  const float deltaX = stepX == 0 ? kInf : cs / std::abs(direction.x);
  const float deltaZ = stepZ == 0 ? kInf : cs / std::abs(direction.z);
  const float slack = 1e-4f * cs;  // hits on a cell border belong to both cells
  float tCell = t0;
  while (true) {
    const float tOut = std::min({nextX, nextZ, t1});
    float t;
    Vec3 normal;
    // Cells come in ray order, so the first cell with a hit ends the search.
    if (RayCell(i, j, o, direction, std::max(0.0f, tCell - slack), std::min(tOut + slack, t1), t, normal)) {
      hit.distance = t;
      hit.point = origin + direction * t;
      hit.normal = normal;
      return true;
    }
    if (tOut >= t1) return false;
    if (nextX < nextZ) {
      i += stepX;
      tCell = nextX;
      nextX += deltaX;
    } else {
      j += stepZ;
      tCell = nextZ;
      nextZ += deltaZ;
    }
    if (i < 0 || i >= cellsX || j < 0 || j >= cellsZ) return false;
  }
}

bool TerrainCollider::SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                      RayHit& hit) const {
  if (!valid_ || OverlapsSphere(origin, radius)) return false;
  // The sphere's lowest point stands for it: with radius 1 at height 5 over flat ground at 0, a
  // straight fall starts the ray at 4 and reports distance 4.
  return RayCastShape(origin - Vec3(0.0f, radius, 0.0f), direction, maxDistance, hit);
}

bool TerrainCollider::OverlapsSphere(const Vec3& c, float r) const {
  // NaN must stop here, as clamping would not remove it before SampleHeight converts to int.
  if (!valid_ || !(r >= 0.0f) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
  // There is no test against the lowest height, since the ground counts as solid all the way down.
  if (c.x + r < bounds_.min.x || c.x - r > bounds_.max.x || c.z + r < bounds_.min.z || c.z - r > bounds_.max.z ||
      c.y - r > bounds_.max.y)
    return false;
  const bool insideGrid = c.x >= bounds_.min.x && c.x <= bounds_.max.x && c.z >= bounds_.min.z && c.z <= bounds_.max.z;
  const Vec3 below(glm::clamp(c.x, bounds_.min.x, bounds_.max.x), 0.0f, glm::clamp(c.z, bounds_.min.z, bounds_.max.z));
  const float surface = SampleHeight(below);
  if (insideGrid && c.y <= surface) return true;
  // One surface point within reach proves an overlap, but a miss proves nothing: 1.2 above a 45
  // degree slope, the slope is only about 0.85 away.
  if (glm::length2(Vec3(below.x, surface, below.z) - c) <= r * r) return true;
  // Exact test against the triangles under the sphere's footprint.
  const float cs = cellSize_;
  const int cellsX = samplesX_ - 1, cellsZ = samplesZ_ - 1;
  auto cellIndex = [cs](float v, int count) {
    // Clamped while still a float, so a huge radius cannot overflow the conversion.
    return static_cast<int>(glm::clamp(std::floor(v / cs), 0.0f, static_cast<float>(count - 1)));
  };
  const int i0 = cellIndex(c.x - r - corner_.x, cellsX), i1 = cellIndex(c.x + r - corner_.x, cellsX);
  const int j0 = cellIndex(c.z - r - corner_.z, cellsZ), j1 = cellIndex(c.z + r - corner_.z, cellsZ);
  const float r2 = r * r;
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      auto at = [&](int a, int b) { return corner_ + Vec3(a * cs, H(a, b), b * cs); };
      const Vec3 p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      // The same diagonal as in CellHeight and RayCell; all three must agree or the queries would
      // see different surfaces.
      if (glm::length2(ClosestPointOnTriangle(c, p00, p11, p10) - c) <= r2) return true;
      if (glm::length2(ClosestPointOnTriangle(c, p00, p01, p11) - c) <= r2) return true;
    }
  }
  return false;
}

}  // namespace vessar::platform
