// A mesh combined at run time: its parts' shapes in one buffer, each where its matrix puts it,
// and one batch in the draw list for the object that shows it.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/CombinedMesh.h"
#include "frontend/DrawList.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/Renderer.h"

namespace vessar::frontend {
namespace {

using platform::Primitive;
using platform::Vec3;

// Checks how BuildCombined bakes a mesh's parts into one vertex and index buffer, and how
// DrawList::Build then batches the objects showing such a mesh. The first test uses a lone
// BuildPrimitive cube as its yardstick and works out the expected positions by hand. The second
// puts objects with a combined mesh beside a plain sphere, so the two must part by their mesh key
// alone.
TEST(CombinedMeshTest, PartsArePlacedByTheirMatricesInOneBuffer) {
  platform::Mesh mesh;
  mesh.parts.push_back({Primitive::Cube, "", 0.8f, 60.0f, glm::translate(platform::Mat4(1.0f), Vec3(10, 0, 0))});
  // The scale is applied before the move, so a vertex at (1, 1, 1) lands at (2, 1, -3) and the
  // offset itself is not stretched.
  mesh.parts.push_back({Primitive::Cube, "", 0.8f, 60.0f,
                        glm::scale(glm::translate(platform::Mat4(1.0f), Vec3(0, 0, -4)), Vec3(2, 1, 1))});
  const MeshData cube = BuildPrimitive(Primitive::Cube);
  const MeshData both = BuildCombined(mesh);
  ASSERT_EQ(both.vertices.size(), 2 * cube.vertices.size());
  ASSERT_EQ(both.indices.size(), 2 * cube.indices.size());
  const std::size_t n = cube.vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(both.vertices[i].position, cube.vertices[i].position + Vec3(10, 0, 0));
    const Vec3 p = cube.vertices[i].position;
    EXPECT_EQ(both.vertices[n + i].position, Vec3(2 * p.x, p.y, p.z - 4));
    // This part is stretched along x only, which can change a normal's length, so normals must
    // come out at unit length again.
    EXPECT_NEAR(glm::length(both.vertices[n + i].normal), 1.0f, 1e-5f);
  }
  // Indices count from the start of the shared buffer: without the added n, the second part would
  // draw the first part's vertices.
  for (std::size_t i = 0; i < cube.indices.size(); ++i)
    EXPECT_EQ(both.indices[cube.indices.size() + i], cube.indices[i] + n) << "the second part's own vertices";
}

TEST(CombinedMeshTest, TheDrawListKeysAnObjectByItsCombinedMesh) {
  platform::Engine engine;
  auto combined = std::make_shared<platform::Mesh>();
  combined->parts.push_back({Primitive::Sphere, "", 0.8f, 60.0f, platform::Mat4(1.0f)});
  for (int i = 0; i < 2; ++i) {
    platform::SceneObject* o = engine.CreateObject("Rocks");
    auto* filter = o->Add<platform::MeshFilter>();
    filter->primitive = Primitive::None;
    // Both objects hold the same pointer, which is what lets them share one batch of two
    // instances.
    filter->sharedMesh = combined;
    o->Add<platform::Renderer>();
  }
  platform::SceneObject* ball = engine.CreateObject("Ball");
  ball->Add<platform::MeshFilter>()->primitive = Primitive::Sphere;
  ball->Add<platform::Renderer>();
  DrawList list;
  list.Build(engine, View());
  ASSERT_EQ(list.batches.size(), 2u) << "the combined mesh is not the sphere it was made of";
  EXPECT_EQ(list.batches[0].mesh.combined, combined);
  EXPECT_EQ(list.batches[0].instances.size(), 2u);
  EXPECT_EQ(list.batches[1].mesh.combined, nullptr);
}

}  // namespace
}  // namespace vessar::frontend
