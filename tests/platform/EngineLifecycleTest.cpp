/*
 * Drives a real Engine by hand, one Frame call at a time, and compares the exact order of
 * component callbacks, the state of references and the object counts with what is expected. A
 * recording component appends tagged strings to a vector reached through a file-wide pointer,
 * which the fixture aims at its own vector for the length of a test. Changes made between frames
 * show which callbacks run at once and which wait for the next Frame. The last test needs no
 * callbacks, so it does without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

using namespace vessar::platform;

namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder final : public Component {
  VESSAR_COMPONENT(Recorder)

 public:
  std::string tag = "r";

  void OnCreate() override { Note("create"); }
  void OnFirstTick() override { Note("first"); }
  void OnActivate() override { Note("activate"); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnFrame() override {
    // Noted once per component, so the expected lists do not depend on how many frames or steps
    // run: Frame(0.05f) owes two fixed steps but leaves one "r:fixed".
    if (!framed_) Note("frame");
    framed_ = true;
  }
  void OnFixedStep() override {
    if (!fixed_) Note("fixed");
    fixed_ = true;
  }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) {
    if (gCalls) gCalls->push_back(tag + ":" + what);
  }
  bool framed_ = false;
  bool fixed_ = false;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // Runs before the members are destroyed, so callbacks from the engine's own destruction find
  // null and are not recorded.
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  Engine engine;
};

TEST_F(LifecycleTest, StepsRunInOrderFromCreationToDestruction) {
  SceneObject* o = engine.CreateObject("o");
  o->Add<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:activate"}));
  engine.Frame(0.05f);  // owes two fixed steps: the first tick comes before either
  o->SetActive(false);
  o->SetActive(true);
  engine.Destroy(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:activate", "r:first", "r:fixed", "r:frame",
                                             "r:deactivate", "r:activate", "r:deactivate", "r:destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivationAndTicksOnce) {
  SceneObject* o = engine.CreateObject("o");
  o->SetActive(false);
  o->Add<Recorder>();
  engine.Frame(0.016f);
  EXPECT_TRUE(calls.empty());
  o->SetActive(true);
  engine.Frame(0.016f);
  o->SetActive(false);
  o->SetActive(true);
  engine.Frame(0.016f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:activate", "r:first", "r:fixed", "r:frame",
                                             "r:deactivate", "r:activate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledComponentsSleep) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", &parent->transform());
  parent->SetActive(false);
  // The object is inactive in its tree, so no callback has run yet; the tag set next is already in
  // place for the first one, hence "child:create".
  auto* r = child->Add<Recorder>();
  r->tag = "child";
  r->SetEnabled(false);
  EXPECT_TRUE(child->active());
  EXPECT_FALSE(child->activeInTree());
  parent->SetActive(true);  // created, but a disabled component is not activated
  EXPECT_FALSE(r->IsActiveAndEnabled());
  r->SetEnabled(true);
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"child:create", "child:activate", "child:deactivate"}));
}

TEST_F(LifecycleTest, RefReadsNoneAfterDestroyButMemoryLastsTheFrame) {
  SceneObject* o = engine.CreateObject("o");
  auto* r = o->Add<Recorder>();
  Ref<SceneObject> objectRef = o;
  Ref<Recorder> componentRef = r;
  Ref<Transform> transformRef = &o->transform();
  ASSERT_TRUE(objectRef && componentRef && transformRef);
  engine.Destroy(o);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(componentRef, nullptr);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(o->name, "o");  // a raw pointer on the stack stays readable until the frame ends
  // Ends the grace period: o and r must not be dereferenced after this call.
  engine.Frame(0.016f);
  EXPECT_FALSE(objectRef);  // the Ref outlives the object safely
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(LifecycleTest, DestroyingAChildDetachesItAndKeepsTheParent) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", &parent->transform());
  engine.Destroy(child);
  engine.Frame(0.016f);
  EXPECT_EQ(parent->transform().numChildren(), 0);
  EXPECT_EQ(engine.objects().size(), 1u);
}

// The object tally counts what is made and destroyed, templates aside, a destroyed tree with
// all its objects, and as unseen only what came and went within one span.
TEST(EngineTest, ObjectTallyCountsWhatComesAndGoesAndWhatWasNeverSeen) {
  Engine engine;
  SceneObject* kept = engine.CreateObject("Kept");
  SceneObject* parent = engine.CreateObject("Parent");
  engine.CreateObject("Child", &parent->transform());
  SceneObject* prefab = engine.CreateTemplate("Prefab");
  engine.CreateObject("Brief");
  // Takes the object made last, "Brief", from the back of the list.
  engine.Destroy(engine.objects().back().get());
  // Kept, Parent, Child and Brief make 4; the template is left out.
  EXPECT_EQ(engine.objectTally().made, 4u);
  EXPECT_EQ(engine.objectTally().destroyed, 1u);
  EXPECT_EQ(engine.objectTally().unseen, 1u);

  engine.BeginObjectSpan();
  EXPECT_EQ(engine.objectTally().unseen, 0u);
  SceneObject* copy = engine.Instantiate(*prefab);
  engine.Destroy(parent);  // made before the span: seen, with its child
  engine.Destroy(copy);    // made within it: never seen
  engine.Destroy(kept);
  // The pointer may still be passed here because no Frame has run since the first Destroy.
  engine.Destroy(kept);    // once only
  engine.Frame(1.0f / 60.0f);
  // The span restarts only the unseen count: made goes on from 4 to 5 with the copy, destroyed
  // from 1 to 5 with Parent, Child, copy and Kept.
  EXPECT_EQ(engine.objectTally().made, 5u);
  EXPECT_EQ(engine.objectTally().destroyed, 5u);
  EXPECT_EQ(engine.objectTally().unseen, 1u);
}

}  // namespace
