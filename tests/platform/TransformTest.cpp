#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SphereCollider.h"

using namespace vessar::platform;

namespace {

using Mat4 = glm::mat4;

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

TEST(MathTest, EulerDegreesOfInvertEulerAndLookRotationFaces) {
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

// Largest gap between the axes two rotations turn the unit vectors to: about the angle in radians.
float AxisGap(const Quat& a, const Quat& b) {
  float gap = 0.0f;
  for (const Vec3& axis : {Right(), Up(), Forward()}) gap = std::max(gap, glm::distance(a * axis, b * axis));
  return gap;
}

TEST(MathTest, EulerDegreesOfRebuildTheRotationEvenNearStraightUpOrDown) {
  const float pitches[] = {0.0f, 45.0f, 89.0f, 89.2f, 89.9f, 89.99f, 90.0f, -89.5f, -89.99f, -90.0f, 270.3f};
  const Vec2 turns[] = {{0, 0}, {30, 0}, {0, 30}, {120, -50}, {-170, 75}};  // yaw, roll
  for (float pitch : pitches) {
    for (const Vec2& turn : turns) {
      SCOPED_TRACE(testing::Message() << "pitch " << pitch << " yaw " << turn.x << " roll " << turn.y);
      const Quat q = Euler(pitch, turn.x, turn.y);
      const Vec3 back = EulerDegreesOf(q);
      EXPECT_LT(AxisGap(Euler(back), q), 2e-5f);  // about 0.001 degree
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
      }
    }
  }
}

TEST(MathTest, Atan2FollowsTheLibraryInEveryQuadrantAndOnTheAxes) {
  struct Case {
    float y, x;
  };
  const Case cases[] = {{0.0f, 1.0f},   {1.0f, 0.0f},   {0.0f, -1.0f}, {-1.0f, 0.0f},  {-0.0f, -1.0f},
                        {1.0f, 1.0f},   {-1.0f, -1.0f}, {1e-30f, 1.0f}, {1.0f, 1e-30f}, {3e30f, -2e-30f},
                        {0.41421f, 1.0f}, {2.41422f, 1.0f}, {-2.41421f, 1.0f}, {0.0f, 0.0f}, {-0.0f, -0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " x " << c.x);
    EXPECT_NEAR(Atan2(c.y, c.x), std::atan2(c.y, c.x), 3e-7f);
    EXPECT_EQ(std::signbit(Atan2(c.y, c.x)), std::signbit(std::atan2(c.y, c.x)));
  }
  EXPECT_TRUE(std::isnan(Atan2(std::nanf(""), 1.0f)));
  // A sweep round the circle at several lengths.
  float worst = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const double a = -3.14159265358979 + 6.28318530717959 * i / 20000.0;
    for (float len : {1e-3f, 1.0f, 250.0f}) {
      const float y = len * static_cast<float>(std::sin(a));
      const float x = len * static_cast<float>(std::cos(a));
      worst = std::max(worst, std::abs(Atan2(y, x) - std::atan2(y, x)));
    }
  }
  EXPECT_LT(worst, 3e-7f);
}

TEST(MathTest, AngleBetweenRotationsIsExactForSmallAngles) {
  for (float degrees : {0.0f, 0.01f, 0.1f, 1.0f, 45.0f, 179.0f}) {
    SCOPED_TRACE(testing::Message() << degrees << " degrees");
    EXPECT_NEAR(Angle(Identity(), AngleAxis(degrees, {1, 2, 3})), degrees, 1e-3f + degrees * 1e-5f);
    EXPECT_NEAR(Angle(Euler(10, 20, 30), Euler(10, 20, 30) * AngleAxis(degrees, Up())), degrees, 2e-3f + degrees * 1e-5f);
  }
}

Mat4 Local(const Vec3& position, const Vec3& euler, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(Euler(euler)) * glm::scale(Mat4(1.0f), scale);
}

TEST(TransformTest, WorldPlacesFollowTheMatrixChain) {
  struct Level {
    Vec3 position, euler, scale;
  };
  struct Case {
    const char* name;
    Level grandparent, parent, child;
    Vec3 point;  // a point in the child's space
  };
  const Case cases[] = {
      // A stretched build platform with a turned thing below it.
      {"stretched grandparent, turned parent", {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
       {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {0, 0, 0}},
      {"uniform scales", {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}},
       {{1, 2, 3}, {0, 45, 0}, {0.5f, 0.5f, 0.5f}}, {1, 1, 1}},
      {"stretch, turn, stretch", {{3, -1, 2}, {0, 30, 0}, {4, 1, 0.5f}}, {{1, 2, 3}, {20, 60, 10}, {1, 3, 1}},
       {{-2, 0.5f, 1}, {5, -40, 80}, {2, 1, 1}}, {0.3f, -0.7f, 1.1f}},
      {"negative scale", {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}}, {{2, 0, 0}, {0, 90, 0}, {1, 2, 1}},
       {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Transform& g = engine.CreateObject("grandparent")->transform();
    Transform& p = engine.CreateObject("parent", &g)->transform();
    Transform& t = engine.CreateObject("child", &p)->transform();
    const Level* levels[] = {&c.grandparent, &c.parent, &c.child};
    Transform* transforms[] = {&g, &p, &t};
    Mat4 chain(1.0f);
    for (int i = 0; i < 3; ++i) {
      transforms[i]->SetLocalPosition(levels[i]->position);
      transforms[i]->SetLocalEulerDegrees(levels[i]->euler);
      transforms[i]->SetLocalScale(levels[i]->scale);
      chain = chain * Local(levels[i]->position, levels[i]->euler, levels[i]->scale);
    }
    ExpectNear(t.position(), Vec3(chain[3]));
    const Vec3 world = Vec3(chain * Vec4(c.point, 1.0f));
    ExpectNear(t.ToWorldPoint(c.point), world);
    ExpectNear(t.ToLocalPoint(world), c.point);
    // Placing the child at a world point puts it there.
    t.SetPosition({5, 6, 7});
    ExpectNear(t.position(), {5, 6, 7});
    ExpectNear(p.ToWorldPoint(t.localPosition()), {5, 6, 7});
  }
  Engine engine;
  Transform& g = engine.CreateObject("grandparent")->transform();
  Transform& p = engine.CreateObject("parent", &g)->transform();
  Transform& t = engine.CreateObject("child", &p)->transform();
  g.SetLocalScale({2, 1, 1});
  p.SetLocalEulerDegrees({0, 90, 0});
  t.SetLocalPosition({1, 0, 0});
  ExpectNear(t.position(), {0, 0, -1});
  // The parent's own x axis lies along the world z, which is not stretched; its z axis along x is.
  ExpectNear(p.worldScale(), {1, 1, 2});
  // A flattened axis maps back to 0, not to infinities.
  g.SetLocalScale({0, 1, 1});
  ExpectNear(p.ToLocalPoint({3, 0, -1}), {1, 0, 0});
}

TEST(TransformTest, WorldScaleFollowsEveryTurnAfterItWasRead) {
  // The world scale is worked out when read: each read after a turn, a move or a stretch above
  // gives the scale of that moment.
  Engine engine;
  Transform& g = engine.CreateObject("grandparent")->transform();
  Transform& p = engine.CreateObject("parent", &g)->transform();
  g.SetLocalScale({2, 1, 1});
  ExpectNear(p.worldScale(), {2, 1, 1});
  p.SetLocalEulerDegrees({0, 90, 0});
  ExpectNear(p.rotation() * Vec3(0, 0, 1), {1, 0, 0});  // the turn is read before the scale
  ExpectNear(p.worldScale(), {1, 1, 2});
  g.SetLocalPosition({4, 0, 0});
  ExpectNear(p.worldScale(), {1, 1, 2});
  p.SetLocalEulerDegrees({0, 0, 0});
  ExpectNear(p.worldScale(), {2, 1, 1});
  g.SetLocalScale({3, 1, 1});
  ExpectNear(p.position(), {4, 0, 0});
  ExpectNear(p.worldScale(), {3, 1, 1});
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
  ExpectNear(child->transform().ToLocalPoint(child->transform().ToWorldPoint({1, 2, 3})), {1, 2, 3});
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

// A root's move lands at the point and grows the version alone, whatever state it is in: a
// clean root with nothing under it (the inline move), one still dirty from a turn, one whose
// child must follow.
TEST(TransformTest, RootMoveLandsAndGrowsOnlyTheVersion) {
  struct Case {
    const char* what;
    bool turnedFirst;  // turned with no read since, so still dirty
    bool withChild;
  };
  const Case cases[] = {
      {"clean root, nothing under it", false, false},
      {"root dirty from a turn", true, false},
      {"clean root with a child", false, true},
      {"dirty root with a child", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Transform& root = engine.CreateObject("Root")->transform();
    root.SetLocalScale({2, 2, 2});
    Transform* child = nullptr;
    if (c.withChild) {
      child = &engine.CreateObject("Child", &root)->transform();
      child->SetLocalPosition({1, 0, 0});
      (void)child->position();
    }
    (void)root.position();
    if (c.turnedFirst) root.SetRotation(Euler(0, 90, 0));
    const std::uint32_t version = root.version(), turn = root.turnVersion(), scale = root.scaleVersion();
    root.SetPosition({4, 5, 6});
    EXPECT_EQ(root.version(), version + 1);
    EXPECT_EQ(root.turnVersion(), turn);
    EXPECT_EQ(root.scaleVersion(), scale);
    ExpectNear(root.position(), {4, 5, 6});
    ExpectNear(root.localPosition(), {4, 5, 6});
    if (child) ExpectNear(child->position(), c.turnedFirst ? Vec3(4, 5, 4) : Vec3(6, 5, 6));
    // A second move, now from a clean state, lands as well.
    root.SetPosition({-1, 0, 0});
    ExpectNear(root.position(), {-1, 0, 0});
    if (child) ExpectNear(child->position(), c.turnedFirst ? Vec3(-1, 0, -2) : Vec3(1, 0, 0));
  }
}

// The scale version stays while only the place or a root's own turn changes (a root's world
// scale is its own); a scale, a reparenting, or a turn of a transform under a parent grows it,
// and so does any turn or scale of an ancestor.
TEST(TransformTest, ScaleVersionGrowsOnlyWhenTheWorldScaleMayChange) {
  Engine engine;
  Transform& root = engine.CreateObject("Root")->transform();
  Transform& child = engine.CreateObject("Child", &root)->transform();
  Transform& other = engine.CreateObject("Other")->transform();
  struct Case {
    const char* what;
    void (*change)(Transform& root, Transform& child, Transform& other);
    bool rootScaled;
    bool childScaled;
  };
  const Case cases[] = {
      {"root moved", [](Transform& r, Transform&, Transform&) { r.SetPosition({1, 2, 3}); }, false, false},
      {"root turned", [](Transform& r, Transform&, Transform&) { r.SetRotation(Euler(0, 30, 0)); }, false, true},
      {"root placed and turned",
       [](Transform& r, Transform&, Transform&) { r.SetPositionAndRotation({2, 0, 0}, Euler(10, 45, 0)); }, false, true},
      {"root scaled", [](Transform& r, Transform&, Transform&) { r.SetLocalScale({2, 1, 1}); }, true, true},
      {"child turned under its parent", [](Transform&, Transform& c, Transform&) { c.SetLocalRotation(Euler(0, 20, 0)); },
       false, true},
      {"root put under another", [](Transform& r, Transform&, Transform& o) { r.SetParent(&o); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)child.position();
    const std::uint32_t rootScale = root.scaleVersion(), childScale = child.scaleVersion();
    c.change(root, child, other);
    EXPECT_EQ(root.scaleVersion() != rootScale, c.rootScaled);
    EXPECT_EQ(child.scaleVersion() != childScale, c.childScaled);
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
  d->transform().SetIndexInParent(0);
  EXPECT_EQ(b->transform().child(0), &d->transform());
  EXPECT_EQ(c->transform().indexInParent(), 1);
}

// Children leave from the front, the middle and the back; a holder that keeps its order closes
// the gap in order, one that does not moves its last child into the gap. Either way every
// child's sibling index is its place in the list.
TEST(TransformTest, ChildrenLeavingKeepTheirIndicesInParent) {
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "order kept" : "order free");
    Engine engine;
    SceneObject* holder = engine.CreateObject("Holder");
    holder->transform().SetChildOrderKept(kept);
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(engine.CreateObject("K" + std::to_string(i), &holder->transform()));
    kids[0]->transform().SetParent(nullptr);
    kids[3]->transform().SetParent(nullptr);
    engine.Destroy(kids[5]);
    kids[0]->transform().SetParent(&holder->transform());
    const Transform& h = holder->transform();
    std::vector<std::string> names;
    for (int i = 0; i < h.numChildren(); ++i) {
      EXPECT_EQ(h.child(i)->indexInParent(), i);
      names.push_back(h.child(i)->object().name);
    }
    EXPECT_EQ(names, kept ? std::vector<std::string>({"K1", "K2", "K4", "K0"})
                          : std::vector<std::string>({"K4", "K1", "K2", "K0"}));
  }
}

// A tree that nothing below its root watches (no collider, no rectangle) is told of its root's
// moves and turns only when one of its transforms is read; what it reads then is exactly what a
// tree told at once reads (a collider on the grandchild keeps the twin told at once).
TEST(TransformTest, AQuietTreeReadsExactlyWhatATreeToldAtOnceReads) {
  struct Step {
    const char* what;
    void (*change)(Transform& root, Transform& child, Transform& grandchild);
  };
  const Step steps[] = {
      {"root moved twice", [](Transform& r, Transform&, Transform&) { r.SetPosition({1, 2, 3}); r.SetPosition({4, 2, 3}); }},
      {"root turned", [](Transform& r, Transform&, Transform&) { r.SetRotation(Euler(0, 35, 0)); }},
      {"root moved, then its child turned", [](Transform& r, Transform& c, Transform&) {
         r.Translate({0.5f, 0, -1});
         c.SetLocalRotation(Euler(10, 0, 0));
       }},
      {"root scaled and moved", [](Transform& r, Transform&, Transform&) {
         r.SetLocalScale({2, 1, 0.5f});
         r.SetPosition({-3, 0, 7});
       }},
      {"grandchild moved in the world under a moved root", [](Transform& r, Transform&, Transform& g) {
         r.SetPosition({9, 1, 0});
         g.SetPosition({8, 0, 1});
       }},
      {"root placed and turned at once", [](Transform& r, Transform&, Transform&) {
         r.SetPositionAndRotation({2, 0, 2}, Euler(0, -70, 5));
       }},
  };
  Engine engine;
  struct Tree {
    Transform* root;
    Transform* child;
    Transform* grandchild;
  };
  auto build = [&engine](const char* name) {
    Transform& root = engine.CreateObject(name)->transform();
    Transform& child = engine.CreateObject("Child", &root)->transform();
    Transform& grandchild = engine.CreateObject("Grandchild", &child)->transform();
    child.SetLocalPosition({0, 1, 0});
    child.SetLocalScale({1.5f, 1.5f, 1.5f});
    grandchild.SetLocalPosition({0.2f, 0.3f, 0.4f});
    return Tree{&root, &child, &grandchild};
  };
  const Tree quiet = build("Quiet");
  const Tree told = build("Told");
  told.grandchild->object().Add<SphereCollider>();
  engine.physics().SphereOverlap({0, 0, 0}, 1.0f);  // registers the collider
  // Read after every step, then once after all of them with no read between.
  for (bool readEach : {true, false}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.what) + (readEach ? ", read after it" : ", read at the end"));
      step.change(*quiet.root, *quiet.child, *quiet.grandchild);
      step.change(*told.root, *told.child, *told.grandchild);
      if (!readEach) continue;
      for (int i = 0; i < 2; ++i) {
        const Transform& q = i == 0 ? *quiet.grandchild : *quiet.child;
        const Transform& t = i == 0 ? *told.grandchild : *told.child;
        EXPECT_EQ(q.position(), t.position());
        EXPECT_EQ(q.rotation(), t.rotation());
        EXPECT_EQ(q.worldScale(), t.worldScale());
        EXPECT_EQ(q.ToWorldPoint({1, 2, 3}), t.ToWorldPoint({1, 2, 3}));
      }
    }
  }
  EXPECT_EQ(quiet.grandchild->position(), told.grandchild->position());
  EXPECT_EQ(quiet.child->rotation(), told.child->rotation());
}

// A child's version grows with every move of its root, quiet or not, and a collider that comes
// onto a quiet child is where the child is and follows the root from then on.
TEST(TransformTest, AQuietChildsVersionAndALateColliderFollowTheRoot) {
  Engine engine;
  Transform& root = engine.CreateObject("Creep")->transform();
  Transform& body = engine.CreateObject("Body", &root)->transform();
  body.SetLocalPosition({0, 1, 0});
  (void)body.position();
  std::uint32_t version = body.version();
  root.SetPosition({5, 0, 0});
  EXPECT_NE(body.version(), version);
  version = body.version();
  root.SetPosition({6, 0, 0});
  root.SetPosition({7, 0, 0});
  EXPECT_NE(body.version(), version);

  body.object().Add<SphereCollider>();
  EXPECT_EQ(engine.physics().SphereOverlap({7, 1, 0}, 0.1f).size(), 1u);
  root.SetPosition({20, 0, 0});
  engine.Frame(1.0f / 60.0f);  // physics looks at moves once a step
  EXPECT_EQ(engine.physics().SphereOverlap({7, 1, 0}, 0.1f).size(), 0u);
  EXPECT_EQ(engine.physics().SphereOverlap({20, 1, 0}, 0.1f).size(), 1u);
}

// A collider that joins a quiet tree whose root moved since its children were last read (made
// under it, or put there without keeping its place) is found where its transform is, then and
// after every later move of the root: physics reads a collider's transform without asking its
// ancestors.
TEST(TransformTest, AColliderJoiningAMovedQuietTreeIsFoundWhereItIs) {
  struct Join {
    const char* how;
    Transform& (*join)(Engine& engine, Transform& body);
  };
  const Join joins[] = {
      {"made under it", [](Engine& e, Transform& body) -> Transform& {
         Transform& t = e.CreateObject("Shield", &body)->transform();
         t.object().Add<SphereCollider>();
         return t;
       }},
      {"put under it without keeping its place, collider and all", [](Engine& e, Transform& body) -> Transform& {
         Transform& t = e.CreateObject("Shield")->transform();
         t.object().Add<SphereCollider>();
         (void)e.physics().SphereOverlap({0, 0, 0}, 1.0f);  // registers the collider
         t.SetParent(&body, false);
         return t;
       }},
  };
  for (const Join& j : joins) {
    SCOPED_TRACE(j.how);
    Engine engine;
    Transform& root = engine.CreateObject("Creep")->transform();
    Transform& body = engine.CreateObject("Body", &root)->transform();
    Transform& visor = engine.CreateObject("Visor", &body)->transform();
    body.SetLocalPosition({0, 1, 0});
    (void)visor.position();
    root.SetPosition({5, 0, 0});
    root.SetPosition({6, 0, 0});  // the body is not told: nothing below it watches
    Transform& shield = j.join(engine, body);
    for (const float x : {6.0f, 30.0f, 31.0f}) {
      if (x != 6.0f) root.SetPosition({x, 0, 0});
      engine.Frame(1.0f / 60.0f);  // physics looks at moves once a step
      EXPECT_EQ(engine.physics().SphereOverlap({x, 1, 0}, 0.1f).size(), 1u) << "at " << x;
      ExpectNear(shield.position(), {x, 1, 0});
    }
  }
}

// A child taken out of a quiet tree, or a new one put into it, keeps its world place.
TEST(TransformTest, ChildrenLeavingOrJoiningAMovedQuietTreeKeepTheirPlace) {
  Engine engine;
  Transform& root = engine.CreateObject("Root")->transform();
  Transform& leaving = engine.CreateObject("Leaving", &root)->transform();
  leaving.SetLocalPosition({1, 0, 0});
  (void)leaving.position();
  root.SetPosition({10, 0, 0});
  root.SetRotation(Euler(0, 90, 0));
  leaving.SetParent(nullptr);
  ExpectNear(leaving.position(), {10, 0, -1});
  Transform& joining = engine.CreateObject("Joining")->transform();
  joining.SetPosition({3, 0, 0});
  joining.SetParent(&root);
  root.SetPosition({0, 0, 0});
  ExpectNear(joining.position(), {-7, 0, 0});
}

}  // namespace
