/*
 * Builds small scenes in an Engine, runs DrawList::Build over them once per test, and checks the
 * draw data that comes out. Objects must be complete before Build, because the assertions read the
 * list as it stood at that call. Meshes arrive in the opaque or translucent list, while lines and
 * particles arrive as loose vertices, four to a quad. The View handed to Build decides both the
 * translucent order and the way ribbons and quads face.
 */
#include <gtest/gtest.h>

#include "frontend/DrawList.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"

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

// The shapes are created out of depth order (5, 3, 9, 6), so the expected 9, 6, 3 can't come from
// creation order. They lie on the view axis, which makes each distance equal to its z.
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
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(list.opaque[0].color, Color(1, 0, 0, 1));
  // In glm's column-major matrices column 3 holds the translation, so this is the object's
  // position.
  EXPECT_EQ(list.opaque[0].model[3], glm::vec4(0, 0, 5, 1));
  ASSERT_EQ(list.translucent.size(), 3u);
  EXPECT_FLOAT_EQ(list.translucent[0].distance, 9.0f);
  EXPECT_FLOAT_EQ(list.translucent[1].distance, 6.0f);
  EXPECT_FLOAT_EQ(list.translucent[2].distance, 3.0f);
}

TEST_F(DrawListTest, TintMultipliesTheColourAndShapeValuesKeyTheMesh) {
  platform::Renderer* r = Shape("Stunned", {0, 0, 5}, {1, 0.5f, 1, 1});
  r->material.SetColor("_TintColor", {0.5f, 1, 0, 1});
  auto* ring = engine.CreateObject("Ring");
  ring->Add<platform::MeshFilter>()->primitive = platform::Primitive::Ring;
  ring->Get<platform::MeshFilter>()->innerRadius = 0.3f;
  ring->Add<platform::Renderer>();

  list.Build(engine, EyeAtOrigin());
  ASSERT_EQ(list.opaque.size(), 2u);
  // Component by component: 1 × 0.5, 0.5 × 1, 1 × 0, 1 × 1. Index 0 relies on opaque items keeping
  // creation order here, with the ring second.
  EXPECT_EQ(list.opaque[0].color, Color(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(list.opaque[1].mesh.primitive, platform::Primitive::Ring);
  EXPECT_FLOAT_EQ(list.opaque[1].mesh.innerRadius, 0.3f);
  // Only rings and sectors carry shape values, so every sphere shares one mesh.
  EXPECT_EQ(list.opaque[0].mesh.innerRadius, 0.0f);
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
  beam->materialColor = {1, 1, 1, 0.25f};  // fading out
  beam->textureOffset = {0.3f, 0};
  View eye = EyeAtOrigin();
  list.Build(engine, eye);
  // One segment for the plain line and two for the beam, four vertices each: 0 to 3 are plain, 4
  // to 11 belong to the beam.
  ASSERT_EQ(list.lineQuads.size(), 12u);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(list.lineQuads[v].stripes, 0.0f) << "a line without a texture is plain";
  for (int v = 4; v < 12; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(list.lineQuads[v].stripes, DrawList::kLineStripes);
    EXPECT_FLOAT_EQ(list.lineQuads[v].color.w, 0.25f);
    EXPECT_FLOAT_EQ(list.lineQuads[v].color.y, 0.5f);
  }
  // The texture is stretched once over the whole line and moved by the offset.
  EXPECT_FLOAT_EQ(list.lineQuads[4].uv.x, 0.3f);
  // The beam's points lie at 0, 0.5 and 1 of its length. Adding the 0.3 offset gives 0.3, 0.8 and
  // 1.3, so the coordinate is not wrapped back below 1.
  EXPECT_FLOAT_EQ(list.lineQuads[7].uv.x, 0.8f);
  EXPECT_FLOAT_EQ(list.lineQuads[10].uv.x, 1.3f);
}

}  // namespace
}  // namespace vessar::frontend
