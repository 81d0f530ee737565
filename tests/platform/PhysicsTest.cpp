/*
 * Checks the physics queries, their upkeep as objects change, and the trigger contacts, each
 * against values worked out by hand or by testing colliders one by one. The fixture builds named
 * spheres, boxes and a sloped terrain in an engine of its own. A test then moves or changes them,
 * lets the change in through SyncTransforms or an engine frame, and queries by ray, swept sphere
 * or overlap. Random scenes come from a seeded generator, so a failure repeats. Contact tests run
 * single fixed steps and read what a logging component heard, and the last part covers engine
 * teardown and spheres that follow their object's pose.
 */
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SphereCollider.h"
#include "platform/TerrainCollider.h"

namespace vessar::platform {
namespace {

constexpr float kInf = Physics::kInfinity;

// Records every trigger contact its object hears of.
class ContactLog final : public Component {
  VESSAR_COMPONENT(ContactLog)

 public:
  // Names in the order the contacts arrived, one entry for each call, so both order and repeats
  // can be checked.
  std::vector<std::string> others;
  bool deactivateOnContact = false;
  // Notes the name first and deactivates afterwards, so the contact that switches the object off
  // is itself recorded.
  void OnTriggerContact(Collider& other) override {
    others.push_back(other.object().name);
    if (deactivateOnContact) object().SetActive(false);
  }
};

// Small deterministic generator, so that scenes repeat exactly.
struct Lcg {
  std::uint32_t state;
  // Uses the upper 24 bits of the state, which a float holds exactly, as a fraction of 2^24: a
  // shifted state of 8388608 gives 0.5, so Next(-20, 20) returns 0.
  float Next(float lo, float hi) {
    // The unsigned product wraps at 2^32, which is well defined and serves as the generator's
    // modulus.
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Physics& physics() { return engine.physics(); }

  // Layer and position are set before the collider is added, radius and trigger flag after it. The
  // engine owns the object; the returned pointer is for the test's use.
  SphereCollider* Sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0, bool trigger = false) {
    SceneObject* o = engine.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    auto* s = o->Add<SphereCollider>();
    s->SetRadius(radius);
    s->SetTrigger(trigger);
    return s;
  }
  // `size` is the full edge length and `yaw` is in degrees: a size of 2 at x = 10 spans 9 to 11.
  BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size, float yaw = 0.0f, int layer = 0) {
    SceneObject* o = engine.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPositionAndRotation(pos, Euler(0.0f, yaw, 0.0f));
    auto* b = o->Add<BoxCollider>();
    b->SetSize(size);
    return b;
  }
  // 101 x 101 samples of cell 1 from (100, 0, 100); rises 0.1 per unit along x.
  TerrainCollider* Slope(int layer = 26) {
    SceneObject* o = engine.CreateObject("Terrain");
    o->SetLayer(layer);
    o->transform().SetPosition({100.0f, 0.0f, 100.0f});
    // Stored row by row, x running fastest. Sample i has height 0.1 * i, so the surface at x =
    // 150.5 stands at 5.05, and the terrain covers 100 to 200 on both axes.
    std::vector<float> heights(101 * 101);
    for (int j = 0; j < 101; ++j)
      for (int i = 0; i < 101; ++i) heights[static_cast<std::size_t>(j * 101 + i)] = 0.1f * static_cast<float>(i);
    auto* t = o->Add<TerrainCollider>();
    t->SetHeights(101, 101, std::move(heights));
    return t;
  }
  // Keeps the order of the query's result, so comparing the names also checks the order.
  std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) names.push_back(c->object().name);
    return names;
  }

  Engine engine;
};

TEST_F(PhysicsTest, RayCastsHitAndMissAsExpected) {
  Sphere("Ball", {0, 0, 10}, 1.0f, 8);
  Box("Crate", {10, 0, 0}, {2, 2, 2});
  Box("Turned", {-10, 0, 0}, {2, 2, 2}, 45.0f);
  Box("Platform", {0, -20, 60}, {40, 1, 40}, 0.0f, 27);  // too large for the hash: lives in the tree
  Slope();

  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    // The mask and this name decide the case together: a null also means that distance and normal
    // are not looked at.
    const char* hit;  // null for a miss
    float distance;
    Vec3 normal;
  };
  // A box of half edge 1 turned by 45 degrees reaches sqrt(2) from its centre along x, so its edge
  // is met at 10 - 1.414.
  const float s2 = std::sqrt(2.0f);
  // Distances are in world units whatever the direction's length. At the slant the ray drops as
  // fast as it advances, so 20 - s = 0.1 * s gives s = 20 / 1.1, and the path is sqrt(2) times
  // that.
  const Case cases[] = {
      {"sphere ahead", {0, 0, 0}, {0, 0, 1}, kInf, Physics::kAllLayers, "Ball", 9.0f, {0, 0, -1}},
      {"sphere, unnormalised direction", {0, 0, 0}, {0, 0, 7}, kInf, Physics::kAllLayers, "Ball", 9.0f, {0, 0, -1}},
      {"sphere just out of reach", {0, 0, 0}, {0, 0, 1}, 8.9f, Physics::kAllLayers, nullptr, 0, {}},
      {"sphere just in reach", {0, 0, 0}, {0, 0, 1}, 9.1f, Physics::kAllLayers, "Ball", 9.0f, {0, 0, -1}},
      {"passes beside the sphere", {1.01f, 0, 0}, {0, 0, 1}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"starts inside the sphere", {0, 0, 10}, {0, 0, 1}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"sphere's layer masked out", {0, 0, 0}, {0, 0, 1}, kInf, ~Physics::LayerBit(8), nullptr, 0, {}},
      {"only the sphere's layer", {0, 0, 0}, {0, 0, 1}, kInf, Physics::LayerBit(8), "Ball", 9.0f, {0, 0, -1}},
      {"box face", {0, 0, 0}, {1, 0, 0}, kInf, Physics::kAllLayers, "Crate", 9.0f, {-1, 0, 0}},
      {"box from above", {10, 5, 0.5f}, {0, -1, 0}, kInf, Physics::kAllLayers, "Crate", 4.0f, {0, 1, 0}},
      {"starts inside the box", {10, 0, 0}, {1, 0, 0}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"turned box edge", {0, 0, 0}, {-1, 0, 0}, kInf, Physics::kAllLayers, "Turned", 10.0f - s2, {}},
      {"large box in the tree", {0, 0, 60}, {0, -1, 0}, kInf, Physics::kAllLayers, "Platform", 19.5f, {0, 1, 0}},
      {"tree box masked out", {0, 0, 60}, {0, -1, 0}, kInf, ~Physics::LayerBit(27), nullptr, 0, {}},
      {"terrain straight down", {150.5f, 100, 150.5f}, {0, -1, 0}, kInf, Physics::kAllLayers, "Terrain", 94.95f,
       glm::normalize(Vec3(-0.1f, 1, 0))},
      {"terrain at a slant", {100, 20, 150.2f}, {1, -1, 0}, kInf, Physics::kAllLayers, "Terrain", 20.0f / 1.1f * s2,
       glm::normalize(Vec3(-0.1f, 1, 0))},
      {"terrain from below", {150, -10, 150}, {0, 1, 0}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"beyond the terrain's edge", {250, 100, 150}, {0, -1, 0}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"terrain on its far corner", {200, 50, 200}, {0, -1, 0}, kInf, Physics::kAllLayers, "Terrain", 40.0f, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, Physics::kAllLayers, nullptr, 0, {}},
      {"negative distance", {0, 0, 0}, {0, 0, 1}, -1.0f, Physics::kAllLayers, nullptr, 0, {}},
      {"empty space", {0, 50, 0}, {0, 1, 0}, kInf, Physics::kAllLayers, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RayHit hit;
    const bool found = physics().RayCast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    // Stops this test on a mismatch, since the checks below would read a hit that was never filled
    // in.
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->object().name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The zero direction, which cannot be normalised, belongs to a case that misses and has left
    // the loop already.
    const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, expectedPoint), 0.0f, 1e-3f);
    // A zero normal marks a case where none is compared, such as a box edge or the terrain's
    // corner, where two faces or the border meet.
    if (glm::length2(c.normal) > 0.0f) {
      EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    }
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
  }
}

TEST_F(PhysicsTest, SphereCastsMeetTheRoundedShape) {
  Sphere("Ball", {0, 0, 10}, 1.0f);
  Box("Crate", {10, 0, 0}, {2, 2, 2});
  Slope();
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float radius;
    const char* hit;
    float distance;
    // The touching point on the shape that was hit, not the centre of the moving sphere; zero
    // leaves it unchecked.
    Vec3 point;
  };
  // `distance` is how far the sphere's centre travels. The grazing case passes 1.4 beside the ball
  // with radii summing to 1.5, so contact comes sqrt(2.25 - 1.96), about 0.54, before the centre.
  // The terrain case is the ray's 94.95 less the radius 1.
  const Case cases[] = {
      {"sphere ahead", {0, 0, 0}, {0, 0, 1}, 0.5f, "Ball", 8.5f, {0, 0, 9}},
      {"grazes the sphere", {0, 1.4f, 0}, {0, 0, 1}, 0.5f, "Ball", 10.0f - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f), {}},
      {"passes over the sphere", {0, 1.51f, 0}, {0, 0, 1}, 0.5f, nullptr, 0, {}},
      {"box face", {0, 0, 0}, {1, 0, 0}, 0.5f, "Crate", 8.5f, {9, 0, 0}},
      // Over the top edge: a grown box would say 8.5; the edge is met at 9 - sqrt(0.25 - 0.09).
      {"box edge", {0, 1.3f, 0}, {1, 0, 0}, 0.5f, "Crate", 9.0f - 0.4f, {9, 1, 0}},
      {"overlapping at the start", {0, 0, 9.2f}, {0, 0, 1}, 0.5f, nullptr, 0, {}},
      {"onto the terrain", {150.5f, 100, 150.5f}, {0, -1, 0}, 1.0f, "Terrain", 93.95f, {150.5f, 5.05f, 150.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RayHit hit;
    const bool found = physics().SphereCast(c.origin, c.radius, c.direction, hit);
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->object().name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    if (glm::length2(c.point) > 0.0f) {
      EXPECT_NEAR(glm::distance(hit.point, c.point), 0.0f, 2e-3f);
    }
  }
}

TEST_F(PhysicsTest, LinecastStopsAtTheSegmentEnd) {
  Box("Wall", {5, 0, 0}, {1, 4, 4});
  RayHit hit;
  EXPECT_TRUE(physics().SegmentBlocked({0, 0, 0}, {10, 0, 0}, hit));
  // The wall is 1 thick around x = 5, so its near face lies at 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // This segment ends 0.1 short of the face, which a query ignoring the end point would report as
  // blocked.
  EXPECT_FALSE(physics().SegmentBlocked({0, 0, 0}, {4.4f, 0, 0}));
  // A segment without length has no direction and must count as clear.
  EXPECT_FALSE(physics().SegmentBlocked({0, 0, 0}, {0, 0, 0}));
  // The wall is on layer 0, so a mask holding only layer 3 lets the segment through.
  EXPECT_FALSE(physics().SegmentBlocked({0, 0, 0}, {10, 0, 0}, Physics::LayerBit(3)));
}

TEST_F(PhysicsTest, RayHitsListsEveryHitNearestFirst) {
  // Created out of distance order, so a list in registration order would fail the checks below.
  Sphere("Far", {0, 0, 20}, 1.0f);
  Sphere("Near", {0, 0, 5}, 1.0f);
  Box("Middle", {0, 0, 12}, {2, 2, 2});
  std::vector<RayHit> hits;
  ASSERT_EQ(physics().RayHits({0, 0, 0}, {0, 0, 1}, hits), 3);
  EXPECT_EQ(hits[0].collider->object().name, "Near");
  EXPECT_EQ(hits[1].collider->object().name, "Middle");
  EXPECT_EQ(hits[2].collider->object().name, "Far");
  // Near faces lie at 4, 11 and 19, so a limit of 12 leaves two. The vector still holds the
  // earlier three hits, which must not be counted again.
  EXPECT_EQ(physics().RayHits({0, 0, 0}, {0, 0, 1}, hits, 12.0f), 2);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessIgnored) {
  Sphere("Shot", {0, 0, 5}, 1.0f, 28, true);
  Sphere("Creep", {0, 0, 10}, 1.0f, 31);
  RayHit hit;
  ASSERT_TRUE(physics().RayCast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->object().name, "Shot");
  ASSERT_TRUE(physics().RayCast({0, 0, 0}, {0, 0, 1}, hit, kInf, Physics::kAllLayers, TriggerQuery::Ignore));
  EXPECT_EQ(hit.collider->object().name, "Creep");
  // Both spheres lie 2.5 from the query's centre and within its reach, so only the trigger setting
  // keeps "Shot" out.
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 7.5f}, 3.0f, Physics::kAllLayers, TriggerQuery::Ignore)),
            std::vector<std::string>{"Creep"});
}

TEST_F(PhysicsTest, EveryQueryDefaultsToEveryLayer) {
  // Includes the first and the last layer, 0 and 31, where a default mask short of a bit would
  // show.
  for (int layer : {0, 2, 5, 26, 31}) {
    SCOPED_TRACE(testing::Message() << "layer " << layer);
    SphereCollider* ball = Sphere("Ball", {0, 0, 5}, 1.0f, layer);
    RayHit hit;
    std::vector<RayHit> hits;
    EXPECT_TRUE(physics().RayCast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(physics().RayHits({0, 0, 0}, {0, 0, 1}, hits), 1);
    EXPECT_TRUE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_TRUE(physics().SegmentBlocked({0, 0, 0}, {0, 0, 10}));
    EXPECT_EQ(physics().SphereOverlap({0, 0, 5}, 0.1f).size(), 1u);
    EXPECT_TRUE(physics().AnyInSphere({0, 0, 5}, 0.1f));
    // Each round needs a scene with its own ball only; one left behind would make the count of
    // hits 2.
    engine.Destroy(&ball->object());
  }
}

// A small sphere far away: the hit must lie on its surface, not wherever rounding puts it.
TEST_F(PhysicsTest, FarHitsLandOnTheSurface) {
  SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  struct Case {
    Vec3 center;
    Vec3 origin, direction;
    float castRadius;  // 0: a ray
    float distance;
  };
  // The slanted cases run along a 3-4-5 triangle, so a centre at (3000, 0, 4000) is exactly 5000
  // away. The off-centre one passes 0.3 beside the middle and meets the surface sqrt(0.25 - 0.09)
  // = 0.4 before it.
  const Case cases[] = {
      {{0, 0, 10}, {0, 0, 0}, {0, 0, 1}, 0.0f, 9.5f},
      {{0, 0, 990}, {0, 0, 0}, {0, 0, 1}, 0.0f, 989.5f},
      {{0, 0, 5000}, {0, 0, 0}, {0, 0, 1}, 0.0f, 4999.5f},
      {{3000, 0, 4000}, {0, 0, 0}, {3, 0, 4}, 0.0f, 4999.5f},
      {{0.3f, 0, 990}, {0, 0, 0}, {0, 0, 1}, 0.0f, 990.0f - 0.4f},  // off the centre line
      {{0, 0, 20000}, {0, 0, 0}, {0, 0, 1}, 0.0f, 19999.5f},
      {{100, 0, 6000}, {100, 0, 1000}, {0, 0, 1}, 0.0f, 4999.5f},
      {{0, 0, 990}, {0, 0, 0}, {0, 0, 1}, 0.25f, 989.25f},
      {{0, 0, 5000}, {0, 0, 0}, {0, 0, 1}, 0.25f, 4999.25f},
      {{3000, 0, 4000}, {0, 0, 0}, {3, 0, 4}, 0.25f, 4999.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.center.x << "," << c.center.z << " cast radius "
                                    << c.castRadius);
    // One ball serves all cases; the sync makes its new place visible to queries within the same
    // frame.
    ball->transform().SetPosition(c.center);
    physics().SyncTransforms();
    RayHit hit;
    const bool found = c.castRadius > 0.0f ? physics().SphereCast(c.origin, c.castRadius, c.direction, hit)
                                           : physics().RayCast(c.origin, c.direction, hit);
    ASSERT_TRUE(found);
    // A few steps of float rounding at this distance, no more.
    const float tolerance = 1e-6f * c.distance + 1e-5f;
    // At 5000 the tolerance is about 0.005, some ten steps of a float of that size.
    EXPECT_NEAR(hit.distance, c.distance, tolerance);
    // The point must lie on the ball's surface, 0.5 from its centre, also for a sphere cast. It
    // carries the error of the distance and of the point's own rounding, hence twice the
    // tolerance.
    EXPECT_NEAR(glm::distance(hit.point, c.center), 0.5f, 2.0f * tolerance);
  }
}

TEST_F(PhysicsTest, OverlapHonoursLayersShapesAndTouching) {
  Sphere("Creep", {3, 0, 0}, 0.5f, 31);
  Sphere("Flyer", {0, 3, 0}, 0.5f, 30);
  Sphere("Touching", {-3.5f, 0, 0}, 0.5f, 31);  // surfaces meet exactly
  Box("Turned", {0, 0, 4.2f}, {2, 2, 2}, 45.0f, 29);  // nearest corner at 4.2 - sqrt(2)
  Slope();
  // "Touching" is listed although its surface only meets the query's: a distance of 3.5 equals 3 +
  // 0.5 and counts as overlap.
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 0}, 3.0f)), (std::vector<std::string>{"Creep", "Flyer", "Touching", "Turned"}));
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 0}, 3.0f, Physics::LayerBit(31))),
            (std::vector<std::string>{"Creep", "Touching"}));
  // The turned box's nearest corner is at 4.2 - 1.414 = 2.786, so radius 2.7 must miss it and 2.9
  // must reach it.
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 0}, 2.7f, Physics::LayerBit(29))), std::vector<std::string>{});
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 0}, 2.9f, Physics::LayerBit(29))), std::vector<std::string>{"Turned"});
  // A mask without any layer finds nothing, whatever the radius.
  EXPECT_EQ(physics().SphereOverlap({0, 0, 0}, 3.0f, 0u).size(), 0u);
  // Terrain: reached from above, and a sphere below the surface is inside the ground.
  EXPECT_EQ(Names(physics().SphereOverlap({150, 5.5f, 150}, 0.6f)), std::vector<std::string>{"Terrain"});
  // The ground at x = 150 is at 5, so a centre at 5.8 is 0.8 away and out of reach of 0.6, while
  // 5.5 above was within it.
  EXPECT_EQ(Names(physics().SphereOverlap({150, 5.8f, 150}, 0.6f)), std::vector<std::string>{});
  EXPECT_EQ(Names(physics().SphereOverlap({150, 2.0f, 150}, 0.1f)), std::vector<std::string>{"Terrain"});
  // An unlimited radius finds everything on the mask.
  EXPECT_EQ(physics().SphereOverlap({1000, 0, 1000}, kInf).size(), 5u);
  // The yes-or-no form has to agree with the listing query, for a hit here and for empty space
  // below.
  EXPECT_TRUE(physics().AnyInSphere({3, 0, 0}, 0.1f));
  EXPECT_FALSE(physics().AnyInSphere({30, 0, 0}, 0.1f));
}

TEST_F(PhysicsTest, OverlapOrderIsRegistrationOrderAndRepeats) {
  // Indices of the spheres found, before and after every sphere has moved.
  auto run = [](std::uint32_t seed) {
    // A fresh engine for each run, so that the second run shares no state with the first.
    Engine e;
    Lcg rng{seed};
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = e.CreateObject(std::to_string(i));
      o->transform().SetPosition({rng.Next(-20, 20), 0, rng.Next(-20, 20)});
      o->Add<SphereCollider>();
    }
    std::vector<std::vector<int>> found(2);
    for (int pass = 0; pass < 2; ++pass) {
      // The names are creation indices, which turns the result into numbers whose order can be
      // tested.
      for (const Collider* c : e.physics().SphereOverlap({0, 0, 0}, 8.0f)) found[pass].push_back(std::stoi(c->object().name));
      // All spheres move after each pass, so the second pass queries a structure changed by many
      // cell crossings and not one freshly built.
      for (const auto& o : e.objects()) o->transform().Translate({rng.Next(-3, 3), 0, rng.Next(-3, 3)});
      e.physics().SyncTransforms();
    }
    return found;
  };
  const auto first = run(7);
  EXPECT_EQ(first, run(7));
  for (const auto& pass : first) {
    // Guards the order check below, which an empty or tiny result would pass without proving
    // anything.
    EXPECT_GT(pass.size(), 20u);
    EXPECT_TRUE(std::is_sorted(pass.begin(), pass.end()));  // the cells' order does not leak out
  }
  // Shows that the moves really changed the answer; a query stuck on old positions would give
  // equal lists.
  EXPECT_NE(first[0], first[1]);
}

// The sort behind the order takes different ways by the count of hits and by how far apart
// their registrations lie; every way must give registration order.
TEST_F(PhysicsTest, OverlapOrderHoldsForAnyCountAndSpreadOfRegistrations) {
  struct Case {
    int count;
    int gap;  // registrations between two consecutive spheres
  };
  // Counts stand on both sides of 64 and 128, and the gaps reach 20000, where five spheres are
  // spread over some 100000 registrations.
  for (const Case c : {Case{2, 0}, Case{20, 0}, Case{100, 0}, Case{128, 0}, Case{129, 0}, Case{300, 0},
                       Case{5, 20000}, Case{40, 1000}, Case{64, 600}, Case{65, 600}, Case{100, 400}}) {
    Engine e;
    Lcg rng{static_cast<std::uint32_t>(c.count * 7 + c.gap)};
    // A collider that is enabled again registers anew, which spreads the spheres' registrations.
    SceneObject* spacer = e.CreateObject("Spacer");
    // Far outside the query's radius of 14, so the spacer never appears in the result.
    spacer->transform().SetPosition({500, 0, 500});
    SphereCollider* spacerCollider = spacer->Add<SphereCollider>();
    std::vector<Collider*> expected;
    for (int i = 0; i < c.count; ++i) {
      // Each off-and-on pair takes a new registration without adding a collider that the query
      // could find.
      for (int g = 0; g < c.gap; ++g) {
        spacerCollider->SetEnabled(false);
        spacerCollider->SetEnabled(true);
      }
      SceneObject* o = e.CreateObject(std::to_string(i));
      o->transform().SetPosition({rng.Next(-9, 9), 0, rng.Next(-9, 9)});
      // Positions stay within 9 on each axis, so the farthest corner is about 12.7 away and the
      // query must return every sphere.
      expected.push_back(o->Add<SphereCollider>());
    }
    // Compares the pointers in order, so a missing sphere, a repeated one and a swapped pair all
    // fail.
    EXPECT_EQ(e.physics().SphereOverlap({0, 0, 0}, 14.0f), expected) << c.count << " spheres, gap " << c.gap;
  }
}

TEST_F(PhysicsTest, MovedObjectIsFoundAtItsNewPlace) {
  SphereCollider* creep = Sphere("Creep", {0, 0, 0}, 0.5f);
  engine.Frame(Engine::kDefaultFrameDelta);
  creep->transform().SetPosition({40, 0, 0});
  engine.Frame(Engine::kDefaultFrameDelta);
  // Checked along with the new place: a stale entry left at the old one would still answer here.
  EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, 1.0f).empty());
  EXPECT_EQ(physics().SphereOverlap({40, 0, 0}, 1.0f).size(), 1u);
  RayHit hit;
  EXPECT_TRUE(physics().RayCast({40, 10, 0}, {0, -1, 0}, hit));

  // Within one frame the move shows after an explicit sync.
  creep->transform().SetPosition({-40, 0, 0});
  physics().SyncTransforms();
  EXPECT_EQ(physics().SphereOverlap({-40, 0, 0}, 1.0f).size(), 1u);

  // A child collider follows its parent.
  SceneObject* rig = engine.CreateObject("Rig");
  SphereCollider* child = Sphere("Child", {0, 0, 0}, 0.5f);
  // With false, the child keeps its local pose under the new parent instead of its place in the
  // world.
  child->transform().SetParent(&rig->transform(), false);
  child->transform().SetLocalPosition({0, 0, 2});
  // A yaw of 90 degrees turns the child's local offset of 2 along z into 2 along x, so it ends at
  // x = 72.
  rig->transform().SetPositionAndRotation({70, 0, 0}, Euler(0, 90, 0));
  engine.Frame(Engine::kDefaultFrameDelta);
  EXPECT_EQ(Names(physics().SphereOverlap({72, 0, 0}, 0.2f)), std::vector<std::string>{"Child"});

  // Shape values changed through setters show at the next sync too.
  creep->SetRadius(3.0f);
  creep->SetCenter({0, 0, 1});
  physics().SyncTransforms();
  // Centre offset 1 and radius 3 reach z = 4, past the query at 3.5; with the old radius of 0.5
  // the sphere would end at 1.5.
  EXPECT_EQ(physics().SphereOverlap({-40, 0, 3.5f}, 0.6f).size(), 1u);
  // Growing past a hash cell moves it to the tree; it is still found.
  creep->SetRadius(30.0f);
  physics().SyncTransforms();
  EXPECT_EQ(Names(physics().SphereOverlap({-40, 0, 29.5f}, 0.6f)), std::vector<std::string>{"Creep"});
  // A layer change shows at the next sync.
  creep->object().SetLayer(9);
  physics().SyncTransforms();
  // The collider sits in the tree by now, so this shows that a layer change reaches entries there
  // too.
  EXPECT_EQ(physics().SphereOverlap({-40, 0, 0}, 1.0f, Physics::LayerBit(9)).size(), 1u);
}

// A frame's first query walks the bodies only when something carrying a collider changed since
// the last walk; moves made after the fixed step (a frame with no fixed step here) must show, even
// through a parent without a collider, and so must shape and layer changes made while nothing moved.
TEST_F(PhysicsTest, QueriesOfALaterFrameSeeWhatChangedSinceTheLastWalk) {
  SceneObject* rig = engine.CreateObject("Rig");
  SphereCollider* child = Sphere("Child", {0, 0, 0}, 0.5f);
  child->transform().SetParent(&rig->transform(), false);
  SphereCollider* still = Sphere("Still", {-20, 0, 0}, 0.5f);
  // A full frame brings the structure up to date first, so the checks below depend on noticing
  // later changes.
  engine.Frame(Engine::kDefaultFrameDelta);
  EXPECT_EQ(Names(physics().SphereOverlap({0, 0, 0}, 0.2f)), std::vector<std::string>{"Child"});

  // Only the rig is moved, and it has no collider itself; the move must still count for the child
  // below it.
  rig->transform().SetPosition({30, 0, 0});
  engine.Frame(0.0f);
  EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, 0.2f).empty());
  EXPECT_EQ(Names(physics().SphereOverlap({30, 0, 0}, 0.2f)), std::vector<std::string>{"Child"});

  // A frame in which nothing changes, so the shape and layer changes after it have to be noticed
  // on their own.
  engine.Frame(0.0f);
  still->SetRadius(2.0f);
  still->object().SetLayer(9);
  engine.Frame(0.0f);
  // Radius 2 around x = -20 reaches the query at -18 only with the new radius, and the mask lets
  // it through only with the new layer.
  EXPECT_EQ(Names(physics().SphereOverlap({-18, 0, 0}, 0.2f, Physics::LayerBit(9))), std::vector<std::string>{"Still"});

  // A move in another engine of the process hides nothing here either.
  Engine other;
  other.CreateObject("Elsewhere")->Add<SphereCollider>();
  engine.Frame(0.0f);
  child->transform().SetLocalPosition({0, 0, 5});
  // The other engine's move comes after this one's, so a record of the latest change shared
  // between engines would lose the child's move.
  other.First<SphereCollider>()->transform().SetPosition({1, 2, 3});
  engine.Frame(0.0f);
  EXPECT_EQ(Names(physics().SphereOverlap({30, 0, 5}, 0.2f)), std::vector<std::string>{"Child"});
}

// A walking sphere's centre lives in its hash entry; whatever takes it out of the hash must hand
// the collider its last centre and bounds, and a walk above or below every height seen so far
// must still be found by box and ray queries.
TEST_F(PhysicsTest, ShiftedSphereKeepsItsPlaceWhenItLeavesTheHash) {
  struct Case {
    const char* what;
    // Takes the sphere out of the hash in one of three ways; a plain function pointer suffices, as
    // the lambdas capture nothing.
    void (*leave)(SphereCollider&);
  };
  const Case cases[] = {
      {"deactivated", [](SphereCollider& s) { s.object().SetActive(false); }},
      {"disabled", [](SphereCollider& s) { s.SetEnabled(false); }},
      {"grown into the tree", [](SphereCollider& s) { s.SetRadius(30.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SphereCollider* s = Sphere("Walker", {0, 0, 0}, 0.5f);
    physics().SyncTransforms();
    for (int step = 1; step <= 12; ++step) {  // across a cell edge and back up and down
      // x runs from 0.7 to 8.4 while y jumps between 6 and -6, so the first two steps each go
      // beyond every height the sphere had before.
      s->transform().SetPosition({0.7f * static_cast<float>(step), step % 2 ? 6.0f : -6.0f, 0.3f});
      physics().SyncTransforms();
      ASSERT_EQ(Names(physics().SphereOverlap(s->transform().position(), 0.1f)), std::vector<std::string>{"Walker"});
      RayHit hit;
      ASSERT_TRUE(physics().RayCast(s->transform().position() + Vec3(0, 10, 0), {0, -1, 0}, hit));
      ASSERT_EQ(hit.collider, s);
      // The ray starts 10 above the centre and meets the top of the sphere after 10 - 0.5 = 9.5.
      ASSERT_FLOAT_EQ(hit.distance, 9.5f);
    }
    const Vec3 last = s->transform().position();
    // Read before leaving as well as after, so a wrong centre can be told apart from one lost on
    // the way out.
    EXPECT_EQ(s->worldCenter(), last);
    c.leave(*s);
    physics().SyncTransforms();
    EXPECT_EQ(s->worldCenter(), last);
    // Uses the current world radius, so the case that grows to 30 expects bounds of that size
    // around the same centre.
    EXPECT_EQ(s->bounds().min, last - Vec3(s->worldRadius()));
    EXPECT_EQ(s->bounds().max, last + Vec3(s->worldRadius()));
    engine.Destroy(&s->object());
    engine.Frame(Engine::kDefaultFrameDelta);
  }
}

// A sphere walked to infinity or NaN leaves the queries and comes back when it returns.
TEST_F(PhysicsTest, ShiftedSphereSentToNonFinitePlacesLeavesAndReturns) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const Vec3& away : {Vec3(inf, 0, 0), Vec3(0, nan, 0), Vec3(0, 0, -inf), Vec3(0, inf, 0)}) {
    SCOPED_TRACE(testing::Message() << away.x << " " << away.y << " " << away.z);
    SphereCollider* s = Sphere("Walker", {1, 0, 1}, 0.5f);
    physics().SyncTransforms();
    s->transform().SetPosition(away);
    physics().SyncTransforms();
    // An unlimited radius finds every collider with a finite place, so an empty result means that
    // the sphere has left the queries.
    EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, Physics::kInfinity).empty());
    s->transform().SetPosition({2, 0, 2});
    physics().SyncTransforms();
    EXPECT_EQ(Names(physics().SphereOverlap({2, 0, 2}, 0.1f)), std::vector<std::string>{"Walker"});
    // The centre must come from the new position alone; an offset added to a stored infinity or
    // NaN could never become finite again.
    EXPECT_EQ(s->worldCenter(), Vec3(2, 0, 2));
    engine.Destroy(&s->object());
    engine.Frame(Engine::kDefaultFrameDelta);
  }
}

TEST_F(PhysicsTest, OnlyActiveEnabledCollidersTakePart) {
  SphereCollider* s = Sphere("Creep", {0, 0, 0}, 0.5f);
  EXPECT_EQ(physics().colliderCount(), 1u);
  s->SetEnabled(false);
  // No sync stands between the change and the query: disabling and deactivating take effect at
  // once.
  EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, 1.0f).empty());
  s->SetEnabled(true);
  s->object().SetActive(false);
  EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, 1.0f).empty());
  s->object().SetActive(true);
  EXPECT_EQ(physics().SphereOverlap({0, 0, 0}, 1.0f).size(), 1u);
  // A copy registers on its own; destroying it removes it at once.
  SceneObject* copy = engine.Instantiate(s->object(), {5, 0, 0}, Identity());
  // The copy is found in the same frame without a sync, just as its removal below shows at once.
  EXPECT_EQ(physics().SphereOverlap({5, 0, 0}, 1.0f).size(), 1u);
  engine.Destroy(copy);
  EXPECT_TRUE(physics().SphereOverlap({5, 0, 0}, 1.0f).empty());
  // Colliders that come and go before any query leave nothing behind, whatever the order.
  std::vector<SceneObject*> batch;
  for (int i = 0; i < 6; ++i) batch.push_back(&Sphere("Batch" + std::to_string(i), {20.0f + i, 0, 0}, 0.4f)->object());
  // Removes the first, a middle and the last of the batch, the places where closing a gap in a
  // list differs.
  for (int i : {0, 2, 5}) engine.Destroy(batch[static_cast<std::size_t>(i)]);
  // The batch spans x = 20 to 25, all within 5 of the query's centre, so exactly the survivors
  // must appear, still in creation order.
  EXPECT_EQ(Names(physics().SphereOverlap({22.5f, 0, 0}, 5.0f)), (std::vector<std::string>{"Batch1", "Batch3", "Batch4"}));
  for (int i : {1, 3, 4}) engine.Destroy(batch[static_cast<std::size_t>(i)]);
  // Templates never register.
  SceneObject* tmpl = engine.CreateTemplate("Template");
  tmpl->Add<SphereCollider>();
  // Only "Creep" is left: the copy, the batch and the template must not be counted.
  EXPECT_EQ(physics().colliderCount(), 1u);
}

// Spheres that only moved are shifted by a kept offset: their world shape must stay exactly what
// working it out afresh gives, on their own and under moving, turning and scaled parents.
TEST_F(PhysicsTest, ShiftedSpheresMatchTheirShapeWorkedOutAfresh) {
  Lcg rng{77};
  SceneObject* rig = engine.CreateObject("Rig");
  // Unequal axes, because a sphere's world radius follows the largest scale, which a uniform scale
  // would not test.
  rig->transform().SetLocalScale({1.5f, 1.0f, 0.5f});
  std::vector<SphereCollider*> spheres;
  for (int i = 0; i < 40; ++i) {
    SphereCollider* s = Sphere("S" + std::to_string(i), {rng.Next(-20, 20), 0, rng.Next(-20, 20)}, rng.Next(0.2f, 1.0f));
    if (i % 2) s->SetCenter({rng.Next(-1, 1), rng.Next(-1, 1), rng.Next(-1, 1)});
    // Every third sphere goes under the rig and, with true, keeps its place in the world.
    if (i % 3 == 0) s->transform().SetParent(&rig->transform(), true);
    spheres.push_back(s);
  }
  physics().SyncTransforms();
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    for (SphereCollider* s : spheres) s->transform().Translate({rng.Next(-3, 3), 0, rng.Next(-3, 3)});
    if (round % 5 == 0) rig->transform().SetRotation(Euler(0, rng.Next(0, 360), 0));
    if (round % 7 == 0) rig->transform().Translate({rng.Next(-2, 2), 0, 0});
    // Happens in rounds 0, 11 and 22 and scales the sphere of that number, so a shifted sphere
    // must also drop a radius that no longer holds.
    if (round % 11 == 0) spheres[static_cast<std::size_t>(round)]->transform().SetLocalScale({2, 1, 1});
    physics().SyncTransforms();
    for (SphereCollider* s : spheres) {
      const Transform& t = s->transform();
      // A sphere without an offset takes the object's position as it is; passing zero through the
      // full transform could round differently, and the comparison below is exact.
      const Vec3 centre = s->center() == Vec3(0.0f) ? t.position() : t.ToWorldPoint(s->center());
      const Vec3 scale = glm::abs(t.worldScale());
      const float radius = s->radius() * std::max({scale.x, scale.y, scale.z});
      ASSERT_EQ(s->worldCenter(), centre) << s->object().name;
      ASSERT_EQ(s->worldRadius(), radius) << s->object().name;
      ASSERT_EQ(s->bounds().min, centre - Vec3(radius)) << s->object().name;
      // With radius 0 the query is a single point at the centre, which finds the sphere only if it
      // is filed under the right place.
      const std::vector<Collider*> found = physics().SphereOverlap(centre, 0.0f);
      ASSERT_NE(std::find(found.begin(), found.end(), s), found.end()) << s->object().name;
    }
  }
}

// A dense crowd walking across cells while members leave and come back: every bucket list must
// stay whole, whatever the chunks its entries sit in.
TEST_F(PhysicsTest, CrowdCrossingCellsStaysFindable) {
  Lcg rng{9};
  std::vector<SphereCollider*> crowd;
  // All 300 start in an 8 by 8 square, which makes the cells crowded from the first sync.
  for (int i = 0; i < 300; ++i) crowd.push_back(Sphere("C" + std::to_string(i), {rng.Next(0, 8), 0, rng.Next(0, 8)}, 0.3f));
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
      // The drift along x averages 0.75 a step, so the crowd travels about 45 units while it
      // spreads out.
      crowd[i]->transform().Translate({rng.Next(0.0f, 1.5f), 0, rng.Next(-0.5f, 0.5f)});
      // About one sphere in 17 switches state each step, and the same sphere is due again 17 steps
      // later, so members both leave and return during the walk.
      if ((i + static_cast<std::size_t>(step)) % 17 == 0) crowd[i]->object().SetActive(!crowd[i]->object().active());
    }
    physics().SyncTransforms();
    const Vec3 o(rng.Next(0, 60), 0, rng.Next(-6, 14));
    const float radius = rng.Next(1, 12);
    std::vector<Collider*> expected;
    // The expected set comes from asking each registered sphere directly, without the hash.
    for (SphereCollider* c : crowd)
      if (c->registered() && c->OverlapsSphere(o, radius)) expected.push_back(c);
    std::vector<Collider*> got = physics().SphereOverlap(o, radius);
    // Both lists are sorted by address, because only the set matters here; order has its own
    // tests.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got, expected);
  }
}

// The hash and the tree must agree with testing every collider one by one.
TEST_F(PhysicsTest, QueriesAgreeWithBruteForce) {
  Lcg rng{12345};
  std::vector<Collider*> all;
  for (int i = 0; i < 400; ++i) {
    const Vec3 p(rng.Next(-60, 60), rng.Next(-2, 2), rng.Next(-60, 60));
    if (i % 3 == 0) {
      // Every thirtieth index gives a box twelve times as large, up to 24 along an edge, so very
      // different sizes are mixed in one scene.
      const float big = i % 30 == 0 ? 12.0f : 1.0f;
      all.push_back(Box("B" + std::to_string(i), p, Vec3(rng.Next(0.3f, 2), rng.Next(0.3f, 2), rng.Next(0.3f, 2)) * big,
                        rng.Next(0, 360), i % 4));
    } else {
      all.push_back(Sphere("S" + std::to_string(i), p, rng.Next(0.1f, 2.5f), i % 4));
    }
  }
  // The first round tests the structure as built, the second after a third of the colliders have
  // moved.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {  // move a third of them and check again
      for (std::size_t i = 0; i < all.size(); i += 3) all[i]->transform().Translate({rng.Next(-9, 9), 0, rng.Next(-9, 9)});
      physics().SyncTransforms();
    }
    for (int q = 0; q < 150; ++q) {
      const Vec3 o(rng.Next(-70, 70), rng.Next(-4, 4), rng.Next(-70, 70));
      // The small vector added gives even a draw of three zeros a direction that can be
      // normalised.
      const Vec3 d = glm::normalize(Vec3(rng.Next(-1, 1), rng.Next(-0.2f, 0.2f), rng.Next(-1, 1)) + Vec3(1e-3f));
      // Odd queries take all layers; even ones take 0b0101, which is layers 0 and 2 of the four in
      // use.
      const std::uint32_t mask = q % 2 ? Physics::kAllLayers : 0b0101u;
      const float radius = rng.Next(0, 6);
      std::vector<Collider*> expected;
      // Infinity stands for no hit, so the comparison with kInf below also tells whether anything
      // was found.
      float nearest = kInf;
      float nearestSweep = kInf;
      for (Collider* c : all) {
        // The shape tests below know nothing of masks, so the filter is applied by hand.
        if (!(Physics::LayerBit(c->layer()) & mask)) continue;
        if (c->OverlapsSphere(o, radius)) expected.push_back(c);
        RayHit h;
        // Calls the collider's own shape test, which leaves out the search structure: a difference
        // from the query points to the hash or the tree.
        if (c->RayCastShape(o, d, kInf, h)) nearest = std::min(nearest, h.distance);
        if (c->SphereCastShape(o, 0.4f, d, kInf, h)) nearestSweep = std::min(nearestSweep, h.distance);
      }
      std::vector<Collider*> got = physics().SphereOverlap(o, radius, mask);
      std::sort(got.begin(), got.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(got, expected) << "overlap query " << q << " round " << round;
      RayHit hit;
      const bool found = physics().RayCast(o, d, hit, kInf, mask);
      EXPECT_EQ(found, nearest < kInf) << "ray query " << q;
      if (found) {
        // Compares the distance and not the collider, since two shapes may be hit at practically
        // the same distance.
        EXPECT_NEAR(hit.distance, nearest, 1e-3f) << "ray query " << q;
      }
      const bool swept = physics().SphereCast(o, 0.4f, d, hit, kInf, mask);
      EXPECT_EQ(swept, nearestSweep < kInf) << "sphere cast " << q;
      if (swept) {
        EXPECT_NEAR(hit.distance, nearestSweep, 1e-3f) << "sphere cast " << q;
      }
    }
  }
}

TEST_F(PhysicsTest, FarAwayAndBrokenPositionsDoNotBreakQueries) {
  Sphere("Parked", {9999, 9999, 9999}, 0.5f);
  Sphere("Negative", {-5000, 0, -5000}, 0.5f);
  // Registered at a good place first and then sent to NaN, so it has to be taken out and not
  // merely refused.
  SphereCollider* lost = Sphere("Lost", {0, 0, 0}, 0.5f);
  lost->transform().SetPosition({std::nanf(""), 0, 0});
  physics().SyncTransforms();
  EXPECT_EQ(physics().SphereOverlap({9999, 9999, 9999}, 1.0f).size(), 1u);
  EXPECT_EQ(physics().SphereOverlap({-5000, 0, -5000}, 1.0f).size(), 1u);
  // Only the two spheres with finite places remain; "Lost" must not turn up even for an unlimited
  // radius.
  EXPECT_EQ(physics().SphereOverlap({0, 0, 0}, kInf).size(), 2u);
  RayHit hit;
  EXPECT_TRUE(physics().RayCast({-5000, 0, -6000}, {0, 0, 1}, hit));
  // The ray runs from z = -6000 to the centre at -5000, less the radius of 0.5.
  EXPECT_NEAR(hit.distance, 999.5f, 1e-2f);
  // A NaN in the query itself must give a miss, here for a ray and below for an overlap radius.
  EXPECT_FALSE(physics().RayCast({std::nanf(""), 0, 0}, {0, 0, 1}, hit));
  EXPECT_TRUE(physics().SphereOverlap({0, 0, 0}, std::nanf("")).empty());
}

TEST_F(PhysicsTest, MalformedTerrainIsReportedAndNeverHit) {
  LogCapture log;
  SceneObject* o = engine.CreateObject("Ground");
  auto* t = o->Add<TerrainCollider>();
  // A 3 by 3 grid needs nine heights and gets four, which the sync below must report instead of
  // reading past the end.
  t->SetHeights(3, 3, {0, 0, 0, 0});
  physics().SyncTransforms();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "TerrainCollider on 'Ground': heights holds 4 values"));
  EXPECT_FALSE(t->valid());
  RayHit hit;
  EXPECT_FALSE(physics().RayCast({1, 10, 1}, {0, -1, 0}, hit));
  EXPECT_TRUE(physics().SphereOverlap({1, 0, 1}, 5.0f).empty());
  // Good data given later must bring the same collider back into the queries.
  t->SetHeights(3, 3, std::vector<float>(9, 2.0f));
  physics().SyncTransforms();
  ASSERT_TRUE(physics().RayCast({1, 10, 1}, {0, -1, 0}, hit));
  // The ground is flat at 2 and the ray starts at 10, so the hit comes after 8.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t->SampleHeight({0.5f, 0, 1.5f}), 2.0f);
}

TEST_F(PhysicsTest, TerrainHeightLookupFollowsTheTriangles) {
  SceneObject* o = engine.CreateObject("Ground");
  // The object's height of 1 is added to each sample, which is why the lookups below are one above
  // the stored numbers.
  o->transform().SetPosition({10, 1, 20});
  auto* t = o->Add<TerrainCollider>();
  t->SetCellSize(2.0f);
  t->SetHeights(2, 2, {0, 4, 8, 0});  // h00 = 0, h10 = 4, h01 = 8, h11 = 0
  physics().SyncTransforms();
  EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 20}), 1.0f);
  EXPECT_FLOAT_EQ(t->SampleHeight({12, 0, 20}), 5.0f);
  EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 22}), 9.0f);
  // The triangle gives 2 at this point, and the object's height makes it 3. Blending all four
  // corners would give another value, as the cell is not flat.
  EXPECT_FLOAT_EQ(t->SampleHeight({11.5f, 0, 20.5f}), 3.0f);  // lower-right half at (0.75, 0.25): 0.75 * 4 - 0.25 * 4
  // x = 50 is past the edge at 12, so the height there, 1 + 4, is returned.
  EXPECT_FLOAT_EQ(t->SampleHeight({50, 0, 20}), 5.0f);                    // clamped to the edge
  RayHit hit;
  ASSERT_TRUE(physics().RayCast({11.5f, 10, 20.5f}, {0, -1, 0}, hit));
  // Ray and height lookup must split the cell along the same diagonal, or objects placed by height
  // would stand off the surface rays hit.
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

// --- Trigger contacts ---

class ContactTest : public PhysicsTest {
 protected:
  // The log is added to the collider's own object, and through it hears the contacts reported for
  // that object.
  ContactLog* Log(Collider* c) { return c->object().Add<ContactLog>(); }
  // One frame exactly as long as a fixed step, so each call moves the contact check on by one
  // step.
  void Step() { engine.Frame(engine.time().fixedStep); }
};

TEST_F(ContactTest, ContactReportsOnceWhenItBegins) {
  SphereCollider* shot = Sphere("Shot", {0, 0, 0}, 0.5f, 28, true);
  SphereCollider* creep = Sphere("Creep", {0.8f, 0, 0}, 0.5f, 31);
  ContactLog* shotLog = Log(shot);
  ContactLog* creepLog = Log(creep);
  Step();
  EXPECT_EQ(shotLog->others, std::vector<std::string>{"Creep"});
  EXPECT_EQ(creepLog->others, std::vector<std::string>{"Shot"});
  // The pair stays overlapped through two more steps, which must add nothing.
  Step();
  Step();
  EXPECT_EQ(shotLog->others.size(), 1u);
  // Apart, then together again: a new contact.
  creep->transform().SetPosition({5, 0, 0});
  // The step in between is needed: contact ends only when a step sees the pair apart, and only
  // then can it begin again.
  Step();
  creep->transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(shotLog->others.size(), 2u);
  EXPECT_EQ(creepLog->others.size(), 2u);
}

TEST_F(ContactTest, ContactNeedsATriggerAndAnOpenLayerPair) {
  SphereCollider* a = Sphere("A", {0, 0, 0}, 0.5f, 31);
  SphereCollider* b = Sphere("B", {0.5f, 0, 0}, 0.5f, 31);
  ContactLog* log = Log(a);
  Step();
  EXPECT_TRUE(log->others.empty()) << "two solid colliders make no contact";

  // Reaches "A" at a distance of 0.6 but not "B" at 1.1, as the radii sum to 1. "A" can therefore
  // hear of no other trigger.
  SphereCollider* shot = Sphere("Shot", {-0.6f, 0, 0}, 0.5f, 28, true);
  SphereCollider* shot2 = Sphere("Shot2", {-1.2f, 0, 0}, 0.5f, 28, true);  // touches Shot only
  physics().SetLayersCollide(28, 28, false);
  physics().SetLayersCollide(31, 28, false);
  // Asked in the reverse order of the call above, which shows that a layer pair has no direction.
  EXPECT_FALSE(physics().LayersCollide(28, 31));
  EXPECT_TRUE(physics().LayersCollide(31, 31));
  ContactLog* shotLog = Log(shot);
  Step();
  EXPECT_TRUE(log->others.empty());
  EXPECT_TRUE(shotLog->others.empty()) << "shots ignore shots and creeps";

  // The spheres have overlapped all along; opening their layers makes this step the beginning of
  // the contact.
  physics().SetLayersCollide(31, 28, true);
  Step();
  EXPECT_EQ(log->others, std::vector<std::string>{"Shot"});
  EXPECT_EQ(shotLog->others, std::vector<std::string>{"A"});
  (void)b;
  (void)shot2;
}

TEST_F(ContactTest, TriggerMeetsWallsTerrainAndOtherTriggers) {
  SphereCollider* shot = Sphere("Shot", {0, 0, 0}, 0.3f, 28, true);
  // Spans x = 0.25 to 0.45 and so overlaps the shot, which ends at 0.3, but not the other shot,
  // which ends at -0.1.
  Box("Wall", {0.35f, 0, 0}, {0.2f, 3, 3}, 0.0f, 0);
  Box("Huge", {0, -50, 0}, {200, 1, 200}, 0.0f, 0);  // far below, in the tree
  SphereCollider* other = Sphere("OtherShot", {-0.4f, 0, 0}, 0.3f, 28, true);
  ContactLog* log = Log(shot);
  ContactLog* otherLog = Log(other);
  // Its centre is at 4.9, just under the ground height of 5, so it overlaps the terrain and is far
  // from everything else.
  SphereCollider* low = Sphere("LowShot", {150, 4.9f, 150}, 0.3f, 28, true);
  ContactLog* lowLog = Log(low);
  Slope();
  Step();
  // The names come in the order in which the colliders were created, and "Huge" is missing because
  // it lies far below.
  EXPECT_EQ(log->others, (std::vector<std::string>{"Wall", "OtherShot"}));
  EXPECT_EQ(otherLog->others, std::vector<std::string>{"Shot"}) << "a trigger pair reports once, to both";
  EXPECT_EQ(lowLog->others, std::vector<std::string>{"Terrain"});
}

TEST_F(ContactTest, HandlersMayDeactivateAndReuseObjects) {
  SphereCollider* shot = Sphere("Shot", {0, 0, 0}, 0.5f, 28, true);
  Sphere("Creep1", {0.5f, 0, 0}, 0.5f, 31);
  Sphere("Creep2", {-0.5f, 0, 0}, 0.5f, 31);
  ContactLog* log = Log(shot);
  log->deactivateOnContact = true;  // like a shot returning to the pool
  Step();
  // Both creeps overlap the shot in this step, so without the check for a collider that has left
  // there would be two entries.
  EXPECT_EQ(log->others.size(), 1u) << "the second contact is dropped once the shot has left";
  EXPECT_FALSE(shot->registered());
  // Spawned again at the same place: a new life, a new contact.
  shot->object().SetActive(true);
  // The creeps have not moved, so the new entry comes from the shot's return, which must not
  // inherit the contacts of its earlier life.
  Step();
  EXPECT_EQ(log->others.size(), 2u);
}

TEST_F(ContactTest, LayerNumbersOutsideTheRangeAreRefused) {
  LogCapture capture;
  physics().SetLayersCollide(32, 1, false);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "layer 32 is outside 0..31"));
  // The refused call changes nothing, and asking about a layer out of range answers that it
  // collides.
  EXPECT_TRUE(physics().LayersCollide(32, 1));
}

// What an ending engine's last steps may still do with physics: look (they find nothing, the
// colliders are let go of at once), destroy another object, and make a new collider (it is
// taken out again as its object goes).
class LastLook final : public Component {
  VESSAR_COMPONENT(LastLook)

 public:
  // Points to a variable outside the engine, because the result is read after the engine and this
  // component are gone.
  int* found = nullptr;
  // A Ref, so that get() tells whether the other object still exists when this one is destroyed.
  Ref<SceneObject> alsoDestroy;
  bool spawnCollider = false;
  // Looks first and changes the scene afterwards, so the count shows what the ending engine itself
  // has let go of, not the effect of the two calls below.
  void OnDestroy() override {
    *found = physics().SphereOverlap(Vec3(0.0f), 100.0f, scratch_);
    if (SceneObject* other = alsoDestroy.get()) engine().Destroy(other);
    if (spawnCollider) engine().CreateObject("Late")->Add<SphereCollider>();
  }

 private:
  Physics& physics() const { return engine().physics(); }
  std::vector<Collider*> scratch_;
};

TEST(PhysicsTeardownTest, AnEndingEngineLetsGoOfItsCollidersAtOnce) {
  // Starts at -1, which OnDestroy overwrites; if it never ran, the final check for 0 would fail.
  int found = -1;
  {
    Engine engine;
    std::vector<SceneObject*> spheres;
    for (int i = 0; i < 20; ++i) {
      SceneObject* o = engine.CreateObject("Sphere" + std::to_string(i));
      o->transform().SetPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
      o->Add<SphereCollider>();
      spheres.push_back(o);
    }
    auto* look = spheres[3]->Add<LastLook>();
    look->found = &found;
    // Destroying it early means that the engine's own walk over its objects later meets one that
    // is already gone.
    look->alsoDestroy = spheres[15];  // later in creation order: destroyed from inside a destroy
    look->spawnCollider = true;
    // All twenty are found by the same query while the engine lives, so the 0 afterwards is due to
    // the teardown and not to the radius.
    ASSERT_EQ(engine.physics().SphereOverlap(Vec3(0.0f), 100.0f).size(), 20u);
  }
  EXPECT_EQ(found, 0);
}

// A sphere whose object moves, turns and is scaled is where a sphere made afresh at that pose is,
// to the bit, whether it sits on its object's origin (a turn does not move it) or off it.
TEST_F(PhysicsTest, SpheresFollowMovesTurnsAndScalesOfTheirObject) {
  struct Pose {
    const char* what;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // The poses are applied to one sphere in turn, each on top of the last, so every step changes
  // only some of position, rotation and scale.
  const Pose poses[] = {
      {"moved", Vec3(3, 0, 1), Identity(), Vec3(1)},
      {"moved and turned", Vec3(4, 0, 2), Euler(0, 40, 0), Vec3(1)},
      {"turned again", Vec3(4, 0, 2), Euler(0, 95, 10), Vec3(1)},
      {"scaled", Vec3(4, 0, 2), Euler(0, 95, 10), Vec3(2, 1, 1)},
      {"moved, turned and scaled", Vec3(-1, 1, 5), Euler(5, -30, 0), Vec3(0.5f)},
  };
  // On the origin a turn leaves the centre alone; with an offset it moves it, so both ways of
  // following the object are covered.
  for (const Vec3& local : {Vec3(0.0f), Vec3(0.0f, 0.5f, 1.0f)}) {
    SphereCollider* moving = Sphere("Moving", Vec3(0.0f), 0.5f);
    moving->SetCenter(local);
    physics().SyncTransforms();
    for (const Pose& pose : poses) {
      SCOPED_TRACE(std::string(pose.what) + (local == Vec3(0.0f) ? ", on the origin" : ", off the origin"));
      Transform& t = moving->transform();
      t.SetPositionAndRotation(pose.position, pose.rotation);
      // The scale is set only where it differs, so that in the other poses the object is not
      // marked as scaled.
      if (t.localScale() != pose.scale) t.SetLocalScale(pose.scale);
      // Made anew for each pose, so its centre is worked out from the full pose and never shifted
      // from an earlier one.
      SphereCollider* fresh = Sphere("Fresh", Vec3(0.0f), 0.5f);
      fresh->SetCenter(local);
      fresh->transform().SetPositionAndRotation(pose.position, pose.rotation);
      fresh->transform().SetLocalScale(pose.scale);
      physics().SyncTransforms();
      // Compared exactly: following by shifts must not gather rounding errors.
      EXPECT_EQ(moving->worldCenter(), fresh->worldCenter());
      EXPECT_EQ(moving->worldRadius(), fresh->worldRadius());
      std::vector<Collider*> found;
      // `moving` must be found at the fresh sphere's centre, which checks its entry in the search
      // structure besides its own fields.
      physics().SphereOverlap(fresh->worldCenter(), 0.0f, found);
      EXPECT_NE(std::find(found.begin(), found.end(), moving), found.end());
      // Removed before the next pose, so that one fresh sphere exists at a time.
      engine.Destroy(&fresh->object());
    }
    engine.Destroy(&moving->object());
  }
}

// A sphere on a root object's origin is shifted with its object rather than worked out again.
// Every way the object may change between two syncs, and every way the sphere's body may move in
// physics' lists, must leave each sphere where one worked out afresh would be.
TEST_F(PhysicsTest, RootSpheresStayWhereTheirObjectIsThroughEveryChange) {
  SceneObject* rig = engine.CreateObject("Rig");
  SphereCollider* walker = Sphere("Walker", Vec3(0.0f), 0.5f);
  // Both spheres hang on one transform with different radii, so one change of the object must
  // reach two bodies.
  SphereCollider* second = walker->object().Add<SphereCollider>();  // two spheres on one object
  second->SetRadius(0.25f);
  // Stands apart and serves one step only, where its leaving makes the lists close up around the
  // walker's bodies.
  SphereCollider* other = Sphere("Other", Vec3(9, 0, 9), 0.5f);
  physics().SyncTransforms();
  Transform& t = walker->transform();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps run in this order on one scene and each starts from the last one's result; putting
  // the walker back under no parent, for example, needs the rig steps before it.
  const std::vector<Step> steps = {
      {"moved twice", [&] { t.SetPosition({1, 0, 0}); t.SetPosition({2, 0, 1}); }},
      {"moved across many cells", [&] { t.SetPosition({60, 0, -30}); }},
      {"moved, then parented under a moved rig",
       [&] {
         t.SetPosition({3, 0, 3});
         rig->transform().SetPosition({10, 0, 0});
         t.SetParent(&rig->transform(), false);
       }},
      {"moved under the rig", [&] { t.SetLocalPosition({1, 0, 1}); }},
      {"the rig moved", [&] { rig->transform().SetPosition({12, 0, 0}); }},
      {"a root again, then moved", [&] { t.SetParent(nullptr, true); t.SetPosition({4, 0, 4}); }},
      {"turned and moved", [&] { t.SetPositionAndRotation({5, 0, 5}, Euler(0, 30, 0)); t.SetPosition({6, 0, 5}); }},
      {"another body left before it (lists close up)", [&] { other->object().SetActive(false); t.SetPosition({7, 0, 5}); }},
      {"sent to no place, then back",
       [&] {
         t.SetPosition({std::nanf(""), 0, 0});
         physics().SyncTransforms();
         t.SetPosition({8, 0, 5});
       }},
      {"switched off and on, then moved",
       [&] {
         walker->SetEnabled(false);
         physics().SyncTransforms();
         walker->SetEnabled(true);
         t.SetPosition({9, 0, 5});
       }},
      {"scaled, then moved", [&] { t.SetLocalScale(Vec3(2.0f)); t.SetPosition({12, 0, 5}); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Kept from before the change, to check afterwards that the old place is empty.
    const Vec3 before = t.position();
    step.change();
    physics().SyncTransforms();
    // Sphere and expected values are worked out from the transform as it is now, parent included,
    // for both bodies of the object.
    for (SphereCollider* s : {walker, second}) {
      const Vec3 centre = t.position();
      const Vec3 scale = glm::abs(t.worldScale());
      EXPECT_EQ(s->worldCenter(), centre);
      // The largest axis of the absolute scale decides: after the scaling step the radii 0.5 and
      // 0.25 become 1 and 0.5.
      EXPECT_EQ(s->worldRadius(), s->radius() * std::max({scale.x, scale.y, scale.z}));
      std::vector<Collider*> found;
      physics().SphereOverlap(centre, 0.0f, found);
      EXPECT_NE(std::find(found.begin(), found.end(), s), found.end());
    }
    // Nothing is left at the place it has left.
    std::vector<Collider*> left;
    physics().SphereOverlap(before, 0.0f, left);
    // The old place can only be empty if the object has moved away from it; the steps go farther
    // than the walker's radius, so its new sphere does not cover it.
    if (before != t.position()) {
      EXPECT_EQ(std::find(left.begin(), left.end(), walker), left.end());
    }
  }
}

}  // namespace
}  // namespace vessar::platform
