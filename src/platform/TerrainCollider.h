#pragma once
// A height field: samplesX × samplesZ heights on a square grid of `cellSize`, rows along z.
// Sample (i, j) stands at the transform position + origin + (i × cellSize, height, j × cellSize);
// the terrain follows the transform's position only (no rotation or scale). Each cell is split
// into two triangles along the diagonal from sample (i, j) to (i + 1, j + 1). The surface is
// solid from above: a ray from below passes through it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Collider.h"

namespace vessar::platform {

class TerrainCollider final : public Collider {
  VESSAR_COMPONENT(TerrainCollider)

 public:
  static void DescribeFields(FieldList<TerrainCollider>& f) {
    Collider::DescribeFields(f);
    f.Add("origin", &TerrainCollider::origin_, "position of sample (0, 0), local to the object");
    f.Add("cellSize", &TerrainCollider::cellSize_, "distance between two samples").Above(0);
    f.Add("samplesX", &TerrainCollider::samplesX_, "samples along x").AtLeast(0);
    f.Add("samplesZ", &TerrainCollider::samplesZ_, "samples along z").AtLeast(0);
    f.Add("heights", &TerrainCollider::heights_, "heights, row by row along z: samplesX x samplesZ values");
  }

  const Vec3& origin() const { return origin_; }
  float cellSize() const { return cellSize_; }
  int samplesX() const { return samplesX_; }
  int samplesZ() const { return samplesZ_; }
  const std::vector<float>& heights() const { return heights_; }
  void SetOrigin(const Vec3& origin);
  void SetCellSize(float cellSize);
  // Row-major heights: index j × samplesX + i.
  void SetHeights(int samplesX, int samplesZ, std::vector<float> heights);

  // False when the grid is malformed; such a terrain is never hit (the fault is logged).
  bool valid() const { return valid_; }
  // World height of the surface under (x, z) as of the last sync, clamped to the grid's edge.
  float SampleHeight(const Vec3& worldPosition) const;

  ColliderShape shape() const override { return ColliderShape::Terrain; }
  bool RayCastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                    RayHit& hit) const override;
  // Casts the sphere's lowest point: exact on flat ground, close on gentle slopes.
  bool SphereCastShape(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                       RayHit& hit) const override;
  // True when the sphere reaches the surface or lies below it.
  bool OverlapsSphere(const Vec3& center, float radius) const override;

 protected:
  void UpdateWorldShape() override;

 private:
  std::string CheckGrid() const;  // empty when the grid is well formed
  float H(int i, int j) const { return heights_[static_cast<std::size_t>(j) * samplesX_ + i]; }
  // Surface height at local (x, z) inside cell (i, j).
  float CellHeight(int i, int j, float lx, float lz) const;
  bool RayCell(int i, int j, const Vec3& local, const Vec3& direction, float tMin, float tMax, float& t,
               Vec3& normal) const;

  Vec3 origin_{0.0f};
  float cellSize_ = 1.0f;
  int samplesX_ = 0;
  int samplesZ_ = 0;
  std::vector<float> heights_;

  Vec3 corner_{0.0f};  // world position of sample (0, 0) at height 0
  bool valid_ = false;
  bool faultLogged_ = false;
};

}  // namespace vessar::platform
