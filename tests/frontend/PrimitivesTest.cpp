/*
 * Checks generated meshes as plain vertex and index data, with no graphics device. The fixed
 * shapes are held to a unit box centred on the origin, rings and sectors to their shape values,
 * and the terrain mesh to the heights its collider reports.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/Primitives.h"
#include "platform/Engine.h"
#include "platform/TerrainCollider.h"

namespace vessar::frontend {
namespace {

using platform::Primitive;
using platform::Vec3;

TEST(PrimitivesTest, EveryShapeIsAClosedListOfTrianglesInsideTheUnitBox) {
  const Primitive all[] = {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Cone, Primitive::Capsule,
                           Primitive::Plane, Primitive::Quad,  Primitive::Disc,     Primitive::Ring, Primitive::Sector};
  for (const Primitive p : all) {
    SCOPED_TRACE(static_cast<int>(p));
    const MeshData mesh = BuildPrimitive(p);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // An index past the last vertex would make a draw read outside the vertex data.
    for (const std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_GE(lo.x, -0.5f - 1e-5f);
    EXPECT_LE(hi.x, 0.5f + 1e-5f);
    EXPECT_GE(lo.y, -0.5f - 1e-5f);
    EXPECT_LE(hi.y, 0.5f + 1e-5f);
    EXPECT_GE(lo.z, -0.5f - 1e-5f);
    EXPECT_LE(hi.z, 0.5f + 1e-5f);
    // Solid shapes reach every face of the box; flat ones lie at y = 0 (the quad at z = 0).
    const bool flat = p == Primitive::Plane || p == Primitive::Disc || p == Primitive::Ring || p == Primitive::Sector;
    if (flat) {
      EXPECT_EQ(lo.y, 0.0f);
      EXPECT_EQ(hi.y, 0.0f);
    } else if (p == Primitive::Quad) {
      EXPECT_EQ(hi.z, 0.0f);
    } else {
      EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
    }
  }
  EXPECT_TRUE(BuildPrimitive(Primitive::None).vertices.empty());
}

TEST(PrimitivesTest, RingAndSectorFollowTheirShapeValues) {
  for (const MeshVertex& v : BuildPrimitive(Primitive::Ring, 0.5f).vertices)
    EXPECT_GE(glm::length(v.position), 0.25f - 1e-5f);
  // A 90 degree sector opens around +z: nothing beyond 45 degrees to either side.
  for (const MeshVertex& v : BuildPrimitive(Primitive::Sector, 0.8f, 90.0f).vertices) {
    // A vertex at the centre has no direction, so its angle would say nothing.
    if (glm::length(v.position) < 1e-5f) continue;
    // The angle is measured from +z, and the absolute x folds both sides together, so half of 90
    // degrees is the limit.
    EXPECT_LE(std::atan2(std::abs(v.position.x), v.position.z), 45.0f * platform::kDeg2Rad + 1e-4f);
  }
}

TEST(PrimitivesTest, TerrainMeshStandsOnTheHeightsTheColliderReports) {
  platform::Engine engine;
  auto* terrain = engine.CreateObject("Terrain")->Add<platform::TerrainCollider>();
  terrain->SetOrigin({-2.0f, 0.0f, -1.0f});
  terrain->SetCellSize(2.0f);
  terrain->SetHeights(3, 2, {0.0f, 1.0f, 2.0f, 0.5f, 1.5f, 3.0f});
  engine.RunFor(0.05);  // the collider takes up its grid at the next step
  const MeshData mesh = BuildTerrain(*terrain);
  ASSERT_EQ(mesh.vertices.size(), 6u);
  // A grid of 3 by 2 heights has 2 × 1 cells, each made of two triangles with three indices, 12 in
  // all.
  EXPECT_EQ(mesh.indices.size(), 2u * 2u * 3u);
  for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(terrain->SampleHeight(v.position), v.position.y, 1e-5f);

  // A 3 by 2 grid needs six heights and gets two.
  terrain->SetHeights(3, 2, {0.0f, 1.0f});  // malformed: the collider refuses it, the mesh is empty
  EXPECT_TRUE(BuildTerrain(*terrain).vertices.empty());
}

}  // namespace
}  // namespace vessar::frontend
