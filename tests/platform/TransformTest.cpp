#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace vessar::platform;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerConventions) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns right
      {{90, 0, 0}, {0, -1, 0}},   // positive pitch tips the forward axis down
      {{0, 0, 90}, {0, 0, 1}},    // roll keeps the forward axis
      {{-45, 180, 0}, {0, 0.70710678f, -0.70710678f}},
  };
  for (const Case& c : cases) ExpectNear(Euler(c.euler) * Forward(), c.forward);
  ExpectNear(Euler(0, 0, 90) * Right(), {0, 1, 0});
}

TEST(MathTest, EulerAnglesInvertEulerAndLookRotationFaces) {
  const Vec3 angles[] = {{10, 20, 30}, {350, 90, 0}, {0, 270, 45}};
  for (const Vec3& e : angles) {
    const Vec3 back = EulerDegreesOf(Euler(e));
    EXPECT_NEAR(Angle(Euler(back), Euler(e)), 0.0f, 0.05f);
  }
  ExpectNear(FacingRotation({3, 0, 0}) * Forward(), {1, 0, 0});
  ExpectNear(FacingRotation({0, 0, -1}) * Up(), {0, 1, 0});
  EXPECT_NEAR(Angle(Identity(), Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(RotateTowards(Identity(), Euler(0, 90, 0), 30.0f), Identity()), 30.0f, 1e-2f);
}

TEST(TransformTest, WorldValuesFollowTheParentAndCacheRefreshes) {
  Engine engine;
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", &parent->transform());
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child->transform().position(), {12, 0, 0});
  parent->transform().SetPosition({0, 5, 0});  // the cached child position must refresh
  ExpectNear(child->transform().position(), {2, 5, 0});
  child->transform().SetPosition({0, 5, 4});
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});
  ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// A move alone keeps the turn version; a turn or scale of the transform or of any ancestor
// grows it, also on a child already dirty from a move of its parent.
TEST(TransformTest, TurnVersionGrowsOnlyWhenRotationOrScaleMayChange) {
  Engine engine;
  Transform& parent = engine.CreateObject("Parent")->transform();
  Transform& child = engine.CreateObject("Child", &parent)->transform();
  struct Case {
    const char* what;
    void (*change)(Transform& parent, Transform& child);
    bool turned;
  };
  const Case cases[] = {
      {"child moved", [](Transform&, Transform& c) { c.SetPosition({1, 2, 3}); }, false},
      {"child moved locally", [](Transform&, Transform& c) { c.SetLocalPosition({0, 1, 0}); }, false},
      {"parent moved", [](Transform& p, Transform&) { p.Translate({5, 0, 0}); }, false},
      {"child turned", [](Transform&, Transform& c) { c.SetRotation(Euler(0, 30, 0)); }, true},
      {"child scaled", [](Transform&, Transform& c) { c.SetLocalScale({2, 2, 2}); }, true},
      {"parent placed and turned", [](Transform& p, Transform&) { p.SetPositionAndRotation({1, 0, 0}, Euler(0, 45, 0)); }, true},
      {"parent moved, then turned before any read",
       [](Transform& p, Transform&) {
         p.Translate({1, 0, 0});
         p.SetLocalScale({3, 1, 1});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)child.position();  // clean, as after a physics sync
    const std::uint32_t version = child.version(), turn = child.turnVersion();
    c.change(parent, child);
    EXPECT_NE(child.version(), version);
    EXPECT_EQ(child.turnVersion() != turn, c.turned);
  }
}

TEST(TransformTest, ReparentingKeepsWorldPlaceAndFindWalksPaths) {
  Engine engine;
  SceneObject* a = engine.CreateObject("A");
  SceneObject* b = engine.CreateObject("B");
  SceneObject* c = engine.CreateObject("C", &b->transform());
  a->transform().SetPosition({1, 2, 3});
  b->transform().SetPosition({-4, 0, 0});
  c->transform().SetLocalPosition({1, 0, 0});
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {-4, 0, 0});
  EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
  EXPECT_EQ(a->transform().Find("B/X"), nullptr);
  EXPECT_EQ(a->transform().Find(""), nullptr);
  a->transform().SetParent(&c->transform());  // a cycle is refused
  EXPECT_EQ(a->transform().parent(), nullptr);
  SceneObject* d = engine.CreateObject("D", &b->transform());
  d->transform().SetSiblingIndex(0);
  EXPECT_EQ(b->transform().GetChild(0), &d->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
}

}  // namespace
