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
