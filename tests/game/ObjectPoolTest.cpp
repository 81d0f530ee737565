/*
 * Exercises the object pool through its static interface: growth on demand, prefilling under a
 * cap, first-in-first-out reuse, and returns that are immediate or delayed in game time. Each test
 * starts from a fixture with its own engine and one template, spawns and unspawns objects, then
 * checks the pool's active and inactive lists. Time moves only through RunFor, so delayed returns
 * can be checked just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "units/ObjectPoolManager.h"

using namespace vessar;
using platform::SceneObject;

namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    // The engine member is already constructed when this body runs, so the manager and the
    // template are set up with a live engine.
    ObjectPoolManager::Init();
    prefab = engine.CreateTemplate("Bullet");
  }
  Pool& PoolOf(SceneObject* t) {
    // The pool ID is used directly as an index, so the template must already have a pool from New
    // or Spawn.
    return ObjectPoolManager::Instance()->poolList[static_cast<std::size_t>(ObjectPoolManager::Instance()->GetPoolID(t))];
  }

  platform::Engine engine;
  SceneObject* prefab;
};

TEST_F(ObjectPoolTest, FirstSpawnWithoutPoolWarnsAndMakesTwo) {
  platform::LogCapture log;
  SceneObject* bullet = ObjectPoolManager::Spawn(prefab, {1, 2, 3}, platform::Identity());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "ObjectPoolManager: trying to spawn uninitiated object (Bullet), creating new pool"));
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->activeInTree());
  EXPECT_EQ(bullet->transform().parent(), nullptr);
  EXPECT_EQ(bullet->transform().position(), platform::Vec3(1, 2, 3));
  Pool& pool = PoolOf(prefab);
  // Two objects were made: one was handed out without a parent, the other stays parked under the
  // manager's transform.
  EXPECT_EQ(pool.InactiveCount(), 1u);
  EXPECT_EQ(pool.activeList().size(), 1u);
  EXPECT_EQ(pool.inactiveList()[0]->transform().parent(), ObjectPoolManager::GetOPMTransform());
}

TEST_F(ObjectPoolTest, PreFillTopsUpAndRespectsTheCap) {
  EXPECT_EQ(ObjectPoolManager::New(prefab), 0);
  EXPECT_EQ(PoolOf(prefab).TotalCount(), 2);
  // The count is a target for the total, not an amount to add: 2 existing objects become 5, not 7,
  // and asking for 1 afterwards removes none.
  EXPECT_EQ(ObjectPoolManager::New(prefab, 5), 0);
  EXPECT_EQ(PoolOf(prefab).InactiveCount(), 5u);
  ObjectPoolManager::New(prefab, 1);
  EXPECT_EQ(PoolOf(prefab).TotalCount(), 5);

  SceneObject* big = engine.CreateTemplate("Big");
  EXPECT_EQ(ObjectPoolManager::New(big, 1001), 1);  // above the cap: a pool, but nothing made
  EXPECT_EQ(PoolOf(big).TotalCount(), 0);
}

TEST_F(ObjectPoolTest, PoolGrowsAndKeepsItsLargestSize) {
  // With one object prefilled, the second and third spawns find nothing parked, and each grows the
  // pool by one, giving 3 in the end.
  ObjectPoolManager::New(prefab, 1);
  SceneObject* a = ObjectPoolManager::Spawn(prefab);
  SceneObject* b = ObjectPoolManager::Spawn(prefab);
  SceneObject* c = ObjectPoolManager::Spawn(prefab);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // The return order b, a, c differs from the spawn order, so the reuse checks below can tell
  // first-returned from first-created and from last-returned.
  ObjectPoolManager::Unspawn(b);
  ObjectPoolManager::Unspawn(a);
  ObjectPoolManager::Unspawn(c);
  Pool& pool = PoolOf(prefab);
  EXPECT_EQ(pool.InactiveCount(), 3u);
  EXPECT_TRUE(pool.activeList().empty());
  EXPECT_FALSE(a->active());
  // The first returned is the first reused.
  EXPECT_EQ(ObjectPoolManager::Spawn(prefab), b);
  EXPECT_EQ(ObjectPoolManager::Spawn(prefab), a);
}

TEST_F(ObjectPoolTest, ReturnTwiceParksOnceAndUnknownObjectsAreDestroyed) {
  ObjectPoolManager::New(prefab, 1);
  SceneObject* bullet = ObjectPoolManager::Spawn(prefab);
  ObjectPoolManager::Unspawn(bullet);
  // A second entry for the same object would let two later spawns share it.
  ObjectPoolManager::Unspawn(bullet);
  EXPECT_EQ(PoolOf(prefab).InactiveCount(), 1u);

  // The Ref turns false once its object is destroyed, which a raw pointer could not show.
  platform::Ref<SceneObject> tower = engine.CreateObject("Tower");
  ObjectPoolManager::Unspawn(tower.get());
  EXPECT_FALSE(tower);
}

TEST_F(ObjectPoolTest, TimedReturnsWaitGameTime) {
  SceneObject* effect = ObjectPoolManager::Spawn(prefab, 3.0f);
  SceneObject* later = ObjectPoolManager::Spawn(prefab);
  ObjectPoolManager::Unspawn(later, 1.0f);
  engine.RunFor(0.9);
  EXPECT_TRUE(later->active());
  engine.time().timeScale = 0.0f;  // paused: nothing returns
  engine.RunFor(5.0);
  EXPECT_TRUE(later->active());
  engine.time().timeScale = 1.0f;
  // Game time is now 0.9 + 0.2 = 1.1 s, past the 1 s delay but short of the 3 s duration; the next
  // 2 s bring it to 3.1.
  engine.RunFor(0.2);
  EXPECT_FALSE(later->active());
  EXPECT_TRUE(effect->active());
  engine.RunFor(2.0);
  EXPECT_FALSE(effect->active());
}

// A timed return is set for one life: an object returned early and handed out again stays with
// its new holder when the first life's timer runs out, whichever way the timer was set.
TEST_F(ObjectPoolTest, TimedReturnBelongsToTheLifeItWasSetFor) {
  struct Case {
    const char* name;
    bool timedBySpawn;         // Spawn(obj, 2) rather than Unspawn(obj, 2)
    float secondLifeDuration;  // the new life's own timer; 0: none
  };
  const Case cases[] = {
      {"spawned with an active duration", true, 0.0f},
      {"asked to return after a delay", false, 0.0f},
      {"the new life keeps its own timer", true, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine& e = engine;
    // A template per case means a pool per case, so no object or timer carries over from the
    // previous one.
    SceneObject* t = e.CreateTemplate(c.name);
    ObjectPoolManager::New(t, 1);
    SceneObject* first = ObjectPoolManager::Spawn(t, c.timedBySpawn ? 2.0f : -1.0f);
    if (!c.timedBySpawn) ObjectPoolManager::Unspawn(first, 2.0f);
    e.RunFor(0.5);
    ObjectPoolManager::Unspawn(first);  // returned early
    SceneObject* again = ObjectPoolManager::Spawn(t, c.secondLifeDuration > 0.0f ? c.secondLifeDuration : -1.0f);
    // The check on the old timer means something only if the second life uses the same object.
    ASSERT_EQ(again, first);
    // That makes 2.5 s since the first spawn, past its 2 s timer, but only 2 s into the new life.
    e.RunFor(2.0);  // past the first life's timer
    EXPECT_TRUE(again->active());
    if (c.secondLifeDuration > 0.0f) {
      e.RunFor(1.6);  // 3 s into the new life
      EXPECT_FALSE(again->active());
    }
  }
}

TEST_F(ObjectPoolTest, NullTemplateIsReported) {
  platform::LogCapture log;
  // The error reaches the caller as a log entry and a null result, not as a thrown exception.
  EXPECT_EQ(ObjectPoolManager::Spawn(static_cast<SceneObject*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains("NullReferenceException: obj unspecified"));
}

TEST_F(ObjectPoolTest, ObjectsDestroyedElsewhereAreNotHandedOut) {
  ObjectPoolManager::New(prefab, 2);
  SceneObject* first = PoolOf(prefab).inactiveList()[0];
  SceneObject* second = PoolOf(prefab).inactiveList()[1];
  // The object is destroyed through the engine while still parked, and it was next in line, so the
  // spawn has to skip it.
  engine.Destroy(first);
  EXPECT_EQ(ObjectPoolManager::Spawn(prefab), second);
}

}  // namespace
