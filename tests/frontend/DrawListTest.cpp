#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "frontend/DrawList.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "game/GameComponents.h"
#include "paths/BuildInfo.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/PlatformTD.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Renderer.h"
#include "platform/TerrainCollider.h"

namespace vessar::frontend {
namespace {

using platform::Color;
using platform::Vec3;

class DrawListTest : public ::testing::Test {
 protected:
  // Returns the renderer so that a test can go on to disable it, deactivate its object or change
  // its material before Build runs.
  platform::Renderer* Shape(const char* name, const Vec3& at, const Color& color, bool translucent = false) {
    platform::SceneObject* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    o->Add<platform::MeshFilter>()->primitive = platform::Primitive::Sphere;
    auto* r = o->Add<platform::Renderer>();
    r->material.SetColor("_Color", color);
    r->material.translucent = translucent;
    return r;
  }
  View EyeAtOrigin() const {
    View v;  // at the origin, looking along +z
    return v;
  }
  platform::Engine engine;
  DrawList list;
};

TEST_F(DrawListTest, DrawsWhatIsShownAndSortsTranslucentFarToNear) {
  Shape("Solid", {0, 0, 5}, {1, 0, 0, 1});
  Shape("Near glass", {0, 0, 3}, {0, 1, 0, 1}, true);
  Shape("Far glass", {0, 0, 9}, {0, 0, 1, 1}, true);
  Shape("Faint", {0, 0, 6}, {1, 1, 1, 0.5f});  // alpha below one is translucent too
  Shape("Off", {0, 0, 4}, {1, 1, 1, 1})->SetEnabled(false);
  Shape("Hidden", {0, 0, 4}, {1, 1, 1, 1})->object().SetActive(false);
  engine.CreateObject("Bare")->Add<platform::Renderer>();  // no shape: nothing to draw
  engine.CreateTemplate("Template")->Add<platform::MeshFilter>();

  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.SolidCount(), 1u);
  const Instance& solid = list.batches.at(0).instances.at(0);
  EXPECT_EQ(solid.color, Color(1, 0, 0, 1));
  EXPECT_EQ(solid.position(), Vec3(0, 0, 5));
  ASSERT_EQ(list.translucent.size(), 3u);
  EXPECT_FLOAT_EQ(list.translucent[0].distance, 9.0f);
  EXPECT_FLOAT_EQ(list.translucent[1].distance, 6.0f);
  EXPECT_FLOAT_EQ(list.translucent[2].distance, 3.0f);
  for (const TranslucentItem& item : list.translucent) EXPECT_EQ(item.batch, 0u) << "one sphere mesh for all";
}

// Translucent copies of two meshes that interleave in depth are grouped per mesh (one call
// each), the mesh with the farthest copy first, each far to near.
TEST_F(DrawListTest, TranslucentCopiesAreGroupedByMeshFarthestFirst) {
  for (int i = 0; i < 6; ++i) {
    platform::Renderer* r = Shape("Glass", {0, 0, 2.0f + static_cast<float>(i)}, {1, 1, 1, 0.5f});
    if (i % 2 == 1) r->object().Get<platform::MeshFilter>()->primitive = platform::Primitive::Cube;
  }
  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.translucent.size(), 6u);
  const float want[] = {7, 5, 3, 6, 4, 2};  // the cubes hold the farthest copy
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(list.translucent[i].distance, want[i]);
    EXPECT_EQ(list.translucent[i].batch, list.translucent[i < 3 ? 0 : 3].batch);
  }
  EXPECT_NE(list.translucent[0].batch, list.translucent[3].batch);
}

TEST_F(DrawListTest, TintMultipliesTheColourAndShapeValuesKeyTheMesh) {
  platform::Renderer* r = Shape("Stunned", {0, 0, 5}, {1, 0.5f, 1, 1});
  r->material.SetColor("_TintColor", {0.5f, 1, 0, 1});
  auto* ring = engine.CreateObject("Ring");
  ring->Add<platform::MeshFilter>()->primitive = platform::Primitive::Ring;
  ring->Get<platform::MeshFilter>()->innerRadius = 0.3f;
  ring->Add<platform::Renderer>();

  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].instances.at(0).color, Color(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(list.batches[1].mesh.primitive, platform::Primitive::Ring);
  EXPECT_FLOAT_EQ(list.batches[1].mesh.innerRadius, 0.3f);
  // Only rings and sectors carry shape values, so every sphere shares one mesh.
  EXPECT_EQ(list.batches[0].mesh.innerRadius, 0.0f);
}

// A thousand copies of one mesh are one batch; another mesh, a non-casting or a grid look is
// another, however they are mixed.
TEST_F(DrawListTest, CopiesOfAMeshAndLookShareOneBatch) {
  for (int i = 0; i < 1000; ++i) {
    Shape("Creep", {static_cast<float>(i % 40), 0, static_cast<float>(i / 40) + 5}, {1, 0, 0, 1});
    if (i % 3 == 0) {
      auto* cube = engine.CreateObject("Crate");
      cube->Add<platform::MeshFilter>()->primitive = platform::Primitive::Cube;
      cube->Add<platform::Renderer>()->castShadows = i % 2 == 0;
    }
  }
  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].instances.size(), 1000u);
  EXPECT_EQ(list.batches[1].instances.size() + list.batches[2].instances.size(), 334u);
  EXPECT_NE(list.batches[1].look.castShadows, list.batches[2].look.castShadows);
  list.Build(engine, EyeAtOrigin());  // a second picture reuses the batches
  EXPECT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.SolidCount(), 1334u);
}

// The shader turns a normal by the model's own linear part after scaling it by 1/S²: for a
// turned, stretched box that is the inverse transpose, which is never computed.
TEST(InstanceTest, TheNormalScaleGivesTheInverseTransposeOfATurnedStretchedModel) {
  const platform::Quat turn = glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3)));
  const Vec3 scale(2.0f, 0.5f, 3.0f);
  const Instance instance = InstanceOf({1, 2, 3}, turn, scale, Color(1.0f), false);
  const glm::mat3 linear = glm::mat3_cast(turn) * glm::mat3(glm::scale(glm::mat4(1.0f), scale));
  const glm::mat3 expected = glm::transpose(glm::inverse(linear));
  for (const Vec3 normal : {Vec3(1, 0, 0), Vec3(0, 1, 0), glm::normalize(Vec3(1, -1, 2))}) {
    SCOPED_TRACE(testing::Message() << normal.x << " " << normal.y << " " << normal.z);
    const Vec3 n = normal * Vec3(instance.normalScale);
    const Vec3 shaded(glm::dot(Vec3(instance.rows[0]), n), glm::dot(Vec3(instance.rows[1]), n),
                      glm::dot(Vec3(instance.rows[2]), n));
    const Vec3 want = expected * normal;
    EXPECT_NEAR(glm::length(glm::normalize(shaded) - glm::normalize(want)), 0.0f, 1e-5f);
  }
  EXPECT_EQ(instance.position(), Vec3(1, 2, 3));
  EXPECT_EQ(instance.normalScale.w, 0.0f);
  EXPECT_EQ(InstanceOf({}, turn, scale, Color(1.0f), true).normalScale.w, 1.0f) << "unlit";
}

TEST_F(DrawListTest, LinesAreRibbonsFacingTheEyeAndParticlesAreQuads) {
  auto* line = engine.CreateObject("Path")->Add<platform::LineRenderer>();
  line->SetPositions({{-2, 0, 10}, {2, 0, 10}, {2, 0, 14}});
  line->SetWidth(0.5f, 0.5f);
  auto* emitter = engine.CreateObject("Sparks")->Add<platform::ParticleEmitter>();
  // With no emission of its own, the emitter holds just the three particles from Emit, which makes
  // the vertex count below exact.
  emitter->emissionRate = 0.0f;
  emitter->startSize = 2.0f;
  emitter->startSpeed = 0.0f;
  emitter->Emit(3);

  View eye = EyeAtOrigin();
  // Only the position moves; the view still looks along +z, so the line lies ahead of the eye and
  // below it.
  eye.eye = {0, 10, 0};
  list.Build(engine, eye);
  ASSERT_EQ(list.lineQuads.size(), 8u);  // two segments
  // The first segment runs along x; seen from above and behind, it widens across it.
  const Vec3 across = list.lineQuads[1].position - list.lineQuads[0].position;
  EXPECT_NEAR(glm::length(across), 0.5f, 1e-5f);
  EXPECT_NEAR(across.x, 0.0f, 1e-5f);
  // The eye lies along (0, 10, -10) from the line, so the ribbon widens along (0, 1, 1), whose dot
  // product with that is zero.
  EXPECT_NEAR(glm::dot(glm::normalize(across), glm::normalize(eye.eye - Vec3(0, 0, 10))), 0.0f, 1e-5f);

  ASSERT_EQ(list.particleQuads.size(), 12u);
  const Vec3 diagonal = list.particleQuads[2].position - list.particleQuads[0].position;
  // Vertices 0 and 2 are opposite corners, so a square of side 2 measures 2√2, about 2.83, between
  // them.
  EXPECT_NEAR(glm::length(diagonal), 2.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(diagonal.z, 0.0f, 1e-5f);  // in the view plane
}

TEST_F(DrawListTest, ABeamIsTintedByItsMaterialAndItsTextureScrollsAlongIt) {
  auto* plain = engine.CreateObject("Path")->Add<platform::LineRenderer>();
  plain->SetPositions({{0, 0, 10}, {4, 0, 10}});
  auto* beam = engine.CreateObject("Beam")->Add<platform::LineRenderer>();
  beam->SetPositions({{0, 1, 10}, {2, 1, 10}, {4, 1, 10}});
  beam->SetColors({1, 0.5f, 0, 1}, {1, 0.5f, 0, 1});
  beam->material.path = "Materials/Beam";
  beam->materialColor = {0.5f, 0.5f, 0.5f, 0.125f};  // fading out: a quarter of the way from 0.5 to 0
  beam->textureOffset = {0.3f, 0};
  View eye = EyeAtOrigin();
  list.Build(engine, eye);
  ASSERT_EQ(list.lineQuads.size(), 12u);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(list.lineQuads[v].stripes, 0.0f) << "a line without a texture is plain";
  for (int v = 4; v < 12; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(list.lineQuads[v].stripes, DrawList::kLineStripes);
    EXPECT_FLOAT_EQ(list.lineQuads[v].color.w, 0.25f);
    EXPECT_FLOAT_EQ(list.lineQuads[v].color.y, 0.5f) << "the half-grey tint keeps the beam's own colour";
  }
  // The texture is stretched once over the whole line and moved by the offset.
  EXPECT_FLOAT_EQ(list.lineQuads[4].uv.x, 0.3f);
  EXPECT_FLOAT_EQ(list.lineQuads[7].uv.x, 0.8f);
  EXPECT_FLOAT_EQ(list.lineQuads[10].uv.x, 1.3f);
}

// A textured line's tint counts twice: a fresh beam (its fade at 0.5) shows whole and as bright
// as authored, and the fade's alpha down to 0 takes it to nothing; a plain line takes its tint
// as it is.
TEST_F(DrawListTest, ABeamFadesFromWholeToNothingWithoutDimmingAFreshOne) {
  const struct {
    const char* what;
    bool textured;
    platform::Color tint;
    platform::Color shown;
  } cases[] = {
      {"fresh beam", true, {0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.4f, 0.2f, 1.0f}},
      {"half faded", true, {0.5f, 0.5f, 0.5f, 0.25f}, {1.0f, 0.4f, 0.2f, 0.5f}},
      {"faded out", true, {0.5f, 0.5f, 0.5f, 0.0f}, {1.0f, 0.4f, 0.2f, 0.0f}},
      {"untouched textured line", true, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.4f, 0.2f, 1.0f}},
      {"plain line, half tint", false, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.2f, 0.1f, 0.5f}},
  };
  for (const auto& c : cases) {
    auto* line = engine.CreateObject(c.what)->Add<platform::LineRenderer>();
    line->SetPositions({{0, 1, 10}, {4, 1, 10}});
    line->SetColors({1, 0.4f, 0.2f, 1}, {1, 0.4f, 0.2f, 1});
    if (c.textured) line->material.path = "Textures/Beam";
    line->materialColor = c.tint;
  }
  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.lineQuads.size(), 4 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    for (int v = 0; v < 4; ++v)
      for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(list.lineQuads[4 * i + v].color[k], cases[i].shown[k]) << k;
  }
}

// A road lies flat across its width, in pieces under a unit long, lifted onto a hill under it
// and kept at its own height where it runs above the ground.
TEST_F(DrawListTest, ARoadLiesFlatOnTheGroundAndOverTheHills) {
  platform::SceneObject* field = engine.CreateObject("Field");
  auto* terrain = field->Add<platform::TerrainCollider>();
  terrain->SetCellSize(1.0f);
  terrain->SetHeights(5, 3, {0, 0, 2, 0, 0,  0, 0, 2, 0, 0,  0, 0, 2, 0, 0});  // a ridge along z at x = 2
  field->Add<platform::Renderer>();
  auto* road = engine.CreateObject("Road")->Add<platform::LineRenderer>();
  road->SetPositions({{0, 0.5f, 1}, {4, 0.5f, 1}});
  road->SetWidth(1.0f, 1.0f);
  road->material.path = kRoadTexture;
  for (int i = 0; i < 3; ++i) engine.Frame(platform::Engine::kDefaultFrameDelta);  // the terrain takes its place
  list.Build(engine, EyeAtOrigin());
  EXPECT_TRUE(list.lineQuads.empty()) << "a road is not a ribbon";
  ASSERT_EQ(list.roadQuads.size(), 6u * 4u);  // four units in pieces under 0.75
  for (std::size_t v = 0; v < list.roadQuads.size(); v += 2) {
    const EffectVertex& a = list.roadQuads[v];
    const EffectVertex& b = list.roadQuads[v + 1];
    SCOPED_TRACE(v);
    EXPECT_LT(a.stripes, 0.0f);
    EXPECT_FLOAT_EQ(a.position.y, b.position.y) << "flat across";
    EXPECT_NEAR(std::fabs(a.position.z - b.position.z), 1.0f, 1e-5f);
    EXPECT_GE(a.position.y, std::max(0.5f, terrain->SampleHeight(a.position)) + 0.03f);
  }
  float highest = 0.0f;
  for (const EffectVertex& v : list.roadQuads) highest = std::max(highest, v.position.y);
  EXPECT_NEAR(highest, 2.04f, 1e-4f) << "over the ridge's top";
}

TEST_F(DrawListTest, ABuildPlatformGetsPavingAndAKerbOnEachSide) {
  platform::Renderer* plane = Shape("Platform", {0, 0, 10}, {0.6f, 0.6f, 0.6f, 1});
  plane->object().Get<platform::MeshFilter>()->primitive = platform::Primitive::Plane;
  plane->transform().SetLocalScale({6, 1, 3});
  Shape("Ground patch", {0, 0, 20}, {0.3f, 0.6f, 0.3f, 1})->object().Get<platform::MeshFilter>()->primitive =
      platform::Primitive::Plane;
  list.Build(engine, EyeAtOrigin());
  EXPECT_EQ(list.SolidCount(), 2u) << "a plane without a platform has no kerb";

  plane->object().Add<PlatformTD>();
  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.SolidCount(), 6u);
  std::vector<Vec3> kerbs;
  for (const Batch& b : list.batches) {
    if (b.mesh.primitive == platform::Primitive::Plane) {
      EXPECT_EQ(b.instances.at(0).normalScale.w, -2.0f) << "paved";
      EXPECT_EQ(b.instances.at(1).normalScale.w, 0.0f);
    }
    if (b.mesh.primitive == platform::Primitive::Cube)
      for (const Instance& i : b.instances) kerbs.push_back(i.position());
  }
  ASSERT_EQ(kerbs.size(), 4u);
  // Just outside each edge: 3 and 1.5 from the centre, plus half a kerb's width.
  EXPECT_NEAR(std::fabs(kerbs[0].x), 3.09f, 1e-4f);
  EXPECT_NEAR(std::fabs(kerbs[2].z - 10.0f), 1.59f, 1e-4f);
}

}  // namespace
}  // namespace vessar::frontend

namespace vessar::frontend {
namespace {

// The tower being placed in Maze: every solid part of the sample on show is a translucent ghost
// in the ghost's colour, red once the build-tile marker under it turns red; the built towers
// and the level stay solid.
TEST(DrawListGhostTest, TheTowerBeingPlacedIsAGhostRedOnARefusedTile) {
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  auto previous = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  {
    platform::Engine engine;
    engine.Seed(1);
    platform::SceneManager scenes(engine);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_Maze"));
    for (int i = 0; i < 30; ++i) engine.Frame(platform::Engine::kDefaultFrameDelta);
    DrawList list;
    View view;
    view.eye = {0, 30, -30};
    list.Build(engine, view);
    for (const TranslucentItem& item : list.translucent) EXPECT_NE(item.instance.normalScale.w, 2.0f);

    BuildInfo tile;
    tile.position = {-8.25f, 0.0f, 10.75f};
    BuildManager::ShowSampleTower(0, &tile);
    list.Build(engine, view);
    int ghostParts = 0;
    for (const TranslucentItem& item : list.translucent) {
      if (item.instance.normalScale.w != 2.0f) continue;
      ++ghostParts;
      EXPECT_EQ(item.instance.color, DrawList::kGhost);
    }
    EXPECT_GE(ghostParts, 3) << "the cannon's base, turret and barrel";

    IndicatorControl::SetBuildTileIndicator({TileStatus::Unavailable, tile.position, nullptr, {}, -1});
    list.Build(engine, view);
    int red = 0;
    for (const TranslucentItem& item : list.translucent)
      if (item.instance.normalScale.w == 2.0f) red += item.instance.color == DrawList::kGhostRefused;
    EXPECT_EQ(red, ghostParts);
  }
  platform::Log::SetSink(std::move(previous));
}

}  // namespace
}  // namespace vessar::frontend
