/*
 * Builds meshes in memory and checks their geometry, with nothing drawn. Single parts come from a
 * ModelKit, whose triangle count is compared with one worked out by hand before the taken mesh
 * goes through ExpectFacingOut. Whole models are looked up by name and held to the budget in their
 * own table entry. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontend/ModelKit.h"
#include "frontend/Models.h"

namespace vessar::frontend {
namespace {

using platform::Vec3;

// Every triangle of a closed convex part faces away from its centre, and its stored normal
// agrees with its winding.
void ExpectFacingOut(const MeshData& mesh, const Vec3& centre) {
  // A failure here returns from this helper alone, before the loop could read past the last index.
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
               c = mesh.vertices[mesh.indices[i + 2]].position;
    const Vec3 wound = glm::cross(b - a, c - a);
    // A triangle without area has no direction, and its zero cross product would fail both checks
    // below.
    if (glm::length(wound) < 1e-9f) continue;
    SCOPED_TRACE(i / 3);
    EXPECT_GT(glm::dot(wound, (a + b + c) / 3.0f - centre), 0.0f);
    EXPECT_GT(glm::dot(wound, mesh.vertices[mesh.indices[i]].normal), 0.0f);
  }
}

TEST(ModelKitTest, PartsAreClosedAndFaceOut) {
  struct Case {
    const char* name;
    std::function<void(ModelKit&)> build;
    std::size_t triangles;
  };
  // On a lathe, a band that ends on the axis takes one triangle a side and any other band two, so
  // the six-sided spindle has 6 + 12 + 6. A hexagon's cap takes 4 triangles and its six sides 2
  // each.
  const Case cases[] = {
      {"plain box", [](ModelKit& k) { k.Box({1, 2, 3}, 0.0f, {}, {}); }, 12},
      // 6 faces, 12 edges and 8 corners.
      {"bevelled box", [](ModelKit& k) { k.Box({1, 1, 1}, 0.1f, {}, {}); }, 6 * 2 + 12 * 2 + 8},
      {"lathed spindle", [](ModelKit& k) { k.Lathe({{0, -1}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}}, 6, {}, {}); },
       6 + 12 + 6},
      {"capped lathe", [](ModelKit& k) { k.Lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8, {{0, -0.5f, 0}, {}}, {}); },
       8 + 16 + 8},
      {"extruded hexagon",
       [](ModelKit& k) {
         std::vector<platform::Vec2> hexagon;
         for (int i = 0; i < 6; ++i) hexagon.emplace_back(std::sin(i * 1.0472f), std::cos(i * 1.0472f));
         k.Extrude(hexagon, 1.0f, {{0, -0.5f, 0}, {}}, {});
       },
       4 + 4 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelKit kit;
    c.build(kit);
    EXPECT_EQ(kit.triangles(), c.triangles);
    // The origin must lie inside the part, so the shapes that start at height 0 are placed half a
    // unit down.
    ExpectFacingOut(kit.Take(), Vec3(0.0f));
  }
}

TEST(ModelKitTest, APlaceTurnsAndMovesThePartAndAPaintColoursIt) {
  ModelKit kit;
  // Turning comes before moving: were the move turned too, the box would span y -1 to 1 instead of
  // 0 to 2.
  kit.Box({0.2f, 0.2f, 2.0f}, 0.0f, {{0, 1, 0}, {90, 0, 0}}, {{0.5f, 0.25f, 1.0f}, 0.0f});
  const MeshData mesh = kit.Take();
  float top = -1e9f, bottom = 1e9f;
  for (const MeshVertex& v : mesh.vertices) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
    EXPECT_EQ(v.paint, platform::Color(0.5f, 0.25f, 1.0f, 0.0f));
  }
  // Its long side turned upright, around y = 1.
  EXPECT_NEAR(top, 2.0f, 1e-5f);
  EXPECT_NEAR(bottom, 0.0f, 1e-5f);
}

TEST(ModelsTest, EveryModelBuildsWithinItsTriangleBudget) {
  for (const ModelInfo& model : AllModels()) {
    SCOPED_TRACE(std::string(model.name));
    const MeshData mesh = BuildModel(model.name);
    EXPECT_GT(mesh.indices.size(), 0u);
    EXPECT_LE(mesh.indices.size() / 3, static_cast<std::size_t>(model.triangleBudget));
    // The next line dereferences this result, so a null has to end the test here.
    ASSERT_NE(FindModel(model.name), nullptr);
    EXPECT_EQ(FindModel(model.name)->triangleBudget, model.triangleBudget);
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_EQ(FindModel("Models/Nothing"), nullptr);
  EXPECT_TRUE(BuildModel("Models/Nothing").indices.empty()) << "an unknown model draws nothing";
}

}  // namespace
}  // namespace vessar::frontend
