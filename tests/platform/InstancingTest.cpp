/*
 * Checks what Instantiate does with references between objects. A small tree of two objects points
 * at itself and at an object outside; in a copy, inner references must lead to the copied
 * counterparts and outer ones to the same object as before. Templates and live objects are copied
 * alike, and OnCreate runs on a copy once it is active.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"

using namespace vessar::platform;

namespace {

class Pointer final : public Component {
  VESSAR_COMPONENT(Pointer)

 public:
  Ref<SceneObject> target;
  Ref<Transform> turret;
  Ref<Pointer> buddy;
  std::vector<Ref<SceneObject>> list;
  int value = 0;
  int creates = 0;
  Vec3 positionAtCreate{0.0f};
  // Records the position seen at this moment, which shows whether a copy is placed before its
  // first callback.
  void OnCreate() override {
    ++creates;
    positionAtCreate = transform().position();
  }
};

class InstancingTest : public ::testing::Test {
 protected:
  InstancingTest() {
    root = engine.CreateTemplate("Tower");
    root->SetLayer(29);
    barrel = engine.CreateTemplate("Barrel", &root->transform());
    barrel->transform().SetLocalPosition({0, 1, 0});
    outside = engine.CreateObject("Outside");
    rootPointer = root->Add<Pointer>();
    barrelPointer = barrel->Add<Pointer>();
    rootPointer->turret = &barrel->transform();
    rootPointer->target = outside;
    rootPointer->buddy = barrelPointer;  // a component created after the one pointing at it
    rootPointer->list = {barrel, outside};
    rootPointer->value = 7;
    // Closes a cycle between the two components, so whichever is copied first points at one that
    // has no copy yet.
    barrelPointer->buddy = rootPointer;
  }
  // Declared first, so it exists before the constructor body creates the objects that the plain
  // pointers below refer to.
  Engine engine;
  SceneObject* root;
  SceneObject* barrel;
  SceneObject* outside;
  Pointer* rootPointer;
  Pointer* barrelPointer;
};

TEST_F(InstancingTest, InnerRefsPointIntoTheCopyOuterRefsAreKept) {
  EXPECT_EQ(rootPointer->creates, 0);  // templates never run
  SceneObject* copy = engine.Instantiate(*root, {5, 0, 0}, Identity());
  auto* p = copy->Get<Pointer>();
  Transform* copyBarrel = copy->transform().Find("Barrel");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(copyBarrel, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->layer(), 29);
  EXPECT_EQ(p->value, 7);
  EXPECT_EQ(p->turret.get(), copyBarrel);
  EXPECT_EQ(p->target.get(), outside);
  EXPECT_EQ(p->buddy.get(), copyBarrel->object().Get<Pointer>());
  EXPECT_EQ(copyBarrel->object().Get<Pointer>()->buddy.get(), p);
  EXPECT_EQ(p->list[0].get(), &copyBarrel->object());
  EXPECT_EQ(p->list[1].get(), outside);
  EXPECT_EQ(p->creates, 1);
  EXPECT_FLOAT_EQ(p->positionAtCreate.x, 5.0f);  // placed before its first step
  // The barrel keeps its local offset of 1 above a root placed at height 0.
  EXPECT_FLOAT_EQ(copyBarrel->position().y, 1.0f);
  // The template itself is untouched.
  EXPECT_EQ(rootPointer->turret.get(), &barrel->transform());
}

TEST_F(InstancingTest, LiveObjectsCopyTheSameWayAndInactiveCopiesWait) {
  SceneObject* first = engine.Instantiate(*root);
  SceneObject* second = engine.Instantiate(*first);
  // A copy of a copy must point at its own barrel, not at the one in first.
  EXPECT_EQ(second->Get<Pointer>()->turret.get(), second->transform().Find("Barrel"));
  first->SetActive(false);
  SceneObject* dormant = engine.Instantiate(*first);
  // The count in first is 1 from its own creation. The dormant copy starts with that 1, adds
  // nothing while inactive, and reaches 2 when activated.
  const int copied = first->Get<Pointer>()->creates;  // field values are copied too
  EXPECT_EQ(dormant->Get<Pointer>()->creates, copied);
  dormant->SetActive(true);
  EXPECT_EQ(dormant->Get<Pointer>()->creates, copied + 1);
}

}  // namespace
