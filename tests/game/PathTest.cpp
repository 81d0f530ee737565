/*
 * Checks waypoint paths from their data up to what is drawn of them: waypoint lists and the
 * distances along them, routes swapped on a sub-path, an indicator travelling the path, and the
 * line joining its waypoints. Each case builds its path in an engine of its own. The path tests
 * mostly query results directly, while the indicator and line tests set fields first and then let
 * engine time run. Sub-path tests rely on an event that fires inside the call changing the route,
 * and the indicator picks up new routes through the same call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/GameComponents.h"
#include "paths/PathIndicator.h"
#include "paths/PathLine.h"
#include "paths/PathTD.h"
#include "paths/SubPath.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"
#include "platform/Resources.h"
#include "TestPath.h"

using namespace vessar;
using platform::Vec3;
using vessar::test::MakeTestPath;

namespace {

TEST(PathTDTest, InitDropsMissingWaypointsAndKeepsPathLinear) {
  platform::Engine engine;
  PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}});
  platform::SceneObject* gone = engine.CreateObject("Gone");
  // The extra waypoint goes in at index 1 and its object is destroyed before Init, so Init meets
  // an entry whose target is gone. Dropping it must move (5, 0, 0) back to index 1 and keep the
  // sections in step with the waypoints.
  path->wpList.insert(path->wpList.begin() + 1, &gone->transform());
  engine.Destroy(gone);
  path->Init();

  ASSERT_EQ(path->GetPathWPCount(), 3);
  EXPECT_EQ(path->wpSectionList.size(), 3u);
  EXPECT_TRUE(path->IsLinearPath());
  EXPECT_EQ(path->wpList[1]->position(), Vec3(5, 0, 0));
  EXPECT_EQ(path->wpSectionList[1].waypointT, path->wpList[1]);
}

TEST(PathTDTest, LoopPointIsClampedOnlyOnLoopingPaths) {
  struct Case {
    bool loop;
    int authored;
    int expected;
  };
  // Three waypoints make 2 the highest index: on a loop 7 is clamped to 2 and 1 stays, while
  // without a loop 7 is returned as authored.
  for (const Case& c : {Case{true, 7, 2}, Case{true, 1, 1}, Case{false, 7, 7}}) {
    platform::Engine engine;
    PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, c.loop, c.authored);
    EXPECT_EQ(path->GetLoopPoint(), c.expected) << "loop " << c.loop << " authored " << c.authored;
  }
}

TEST(PathTDTest, PathDistanceCountsFromTheWaypointBefore) {
  platform::Engine engine;
  // Legs of 3, 4 and 12.
  PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {3, 12, 4}});
  struct Case {
    int wpID;
    float expected;
  };
  // The leg leading to wpID is included: 1 gives 3 + 4 + 12 = 19, 2 gives 4 + 12 = 16 and 3 gives
  // 12. Index 4 is one past the last waypoint, so it and 9 give 0.
  for (const Case& c : {Case{1, 19}, Case{2, 16}, Case{3, 12}, Case{4, 0}, Case{9, 0}}) {
    EXPECT_FLOAT_EQ(path->GetPathDistance(c.wpID), c.expected) << "wpID " << c.wpID;
  }
  EXPECT_FLOAT_EQ(MakeTestPath(engine, {})->GetPathDistance(), 0.0f);
}

// Routes are read-only, so creeps entering the section share one list until the waypoint moves;
// whoever holds the old list keeps the old point.
TEST(PathTDTest, SectionRouteOfAPlainWaypointIsAOnePointListThatFollowsTheWaypoint) {
  platform::Engine engine;
  PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {2, 0, 1}});
  const Route a = path->GetWPSectionPath(1);
  const Route b = path->GetWPSectionPath(1);
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(a->front(), Vec3(2, 0, 1));
  EXPECT_EQ(*b, *a);
  path->wpList[1]->SetPosition({4, 0, 3});
  const Route moved = path->GetWPSectionPath(1);
  ASSERT_EQ(moved->size(), 1u);
  EXPECT_EQ(moved->front(), Vec3(4, 0, 3));
  EXPECT_EQ(a->front(), Vec3(2, 0, 1));
  // With two waypoints, 2 is just past the end and -1 is before the start; both yield an empty
  // list rather than null, so callers may dereference the result.
  EXPECT_TRUE(path->GetWPSectionPath(2)->empty());
  EXPECT_TRUE(path->GetWPSectionPath(-1)->empty());
  EXPECT_EQ(path->GetSpawnPoint(), path->wpList[0].get());
}

TEST(SubPathTest, SetPathReplacesTheListAndTellsSubscribers) {
  platform::Engine engine;  // the sub-paths' events are its own
  SubPath sub;
  const Route old = MakeRoute({{1, 0, 0}, {2, 0, 0}});
  sub.path = old;
  std::vector<const Vec3*> seen;
  // Recording the address of the points shows that the event fires after the replacement: a
  // subscriber reading the sub-path already sees the new list.
  const auto token = SubPath::onPathChangedE().Subscribe([&](SubPath& s) { seen.push_back(s.path->data()); });

  const Route fresh = MakeRoute({{5, 0, 5}});
  sub.SetPath(fresh);
  SubPath::onPathChangedE().Unsubscribe(token);
  EXPECT_EQ(sub.path.get(), fresh.get());  // the list object itself, not a copy
  EXPECT_EQ(old->size(), 2u);              // whoever still holds the old route keeps it whole
  EXPECT_EQ(seen, (std::vector<const Vec3*>{fresh->data()}));
  // Null is turned into an empty list, so path can still be dereferenced afterwards.
  sub.SetPath(nullptr);
  EXPECT_TRUE(sub.path->empty());
}

TEST(SubPathTest, SwitchToSubPathAdoptsTheAlternativeAndForgetsIt) {
  platform::Engine engine;
  SubPath sub;
  sub.altPath = MakeRoute({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
  int published = 0;
  const auto token = SubPath::onPathChangedE().Subscribe([&](SubPath&) { ++published; });
  sub.SwitchToSubPath();
  SubPath::onPathChangedE().Unsubscribe(token);
  EXPECT_EQ(sub.path->size(), 3u);
  EXPECT_TRUE(sub.altPath->empty());
  EXPECT_EQ(published, 1);
}

// Holds one engine per test and plain pointers to objects created through it. Build must run
// before engine time advances, since it sets the delay of 1 s and the speed of 5 units per second
// on which the expected positions rest.
class PathIndicatorTest : public ::testing::Test {
 protected:
  void Build(const std::vector<Vec3>& points, bool loop = false, int loopPoint = 0) {
    path = MakeTestPath(engine, points, loop, loopPoint);
    platform::SceneObject* o = engine.CreateObject("Indicator");
    emitter = o->Add<platform::ParticleEmitter>();
    indicator = o->Add<PathIndicator>();
    indicator->path = path;
    indicator->pSystem = emitter;
    indicator->delayBeforeStart = 1.0f;
    indicator->speed = 5.0f;
  }
  Vec3 Position() const { return indicator->indicatorT->position(); }

  platform::Engine engine;
  PathTD* path = nullptr;
  platform::ParticleEmitter* emitter = nullptr;
  PathIndicator* indicator = nullptr;
};

TEST_F(PathIndicatorTest, WaitsThenWalksThePathAtItsSpeedAndStartsOver) {
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  engine.RunFor(0.5);
  EXPECT_FALSE(indicator->moving);
  EXPECT_EQ(Position(), Vec3(0, 0, 0));
  EXPECT_EQ(emitter->emissionRate, 0.0f);

  engine.RunFor(1.5);  // 1 s of travel at 5 units per second
  EXPECT_TRUE(indicator->moving);
  EXPECT_NEAR(Position().x, 5.0f, 0.1f);
  EXPECT_EQ(indicator->waypointID, 1);

  // Now 4.5 s in, 3.5 of them moving: 17.5 units, which is the 10 along x and about 7.5 along z.
  engine.RunFor(2.5);  // past the corner, heading along +z
  EXPECT_EQ(indicator->waypointID, 2);
  EXPECT_NEAR(Position().x, 10.0f, 1e-3f);
  EXPECT_GT(Position().z, 1.0f);
  // One particle per update, turned to the heading (+z is a yaw of 0).
  EXPECT_NEAR(static_cast<double>(emitter->emittedCount()), 35.0, 2.0);
  EXPECT_NEAR(emitter->startRotation, 0.0f, 1e-3f);

  // Travel is now 5.5 s or 27.5 units on a path of 20, leaving about 7.5 on the second round.
  // Every point of the second leg has x = 10, so a sum below 10 can only mean the first leg.
  engine.RunFor(2.0);  // the end is reached: back to the spawn point
  EXPECT_LT(Position().x + Position().z, 10.0f);
  EXPECT_EQ(indicator->waypointID, 1);
}

TEST_F(PathIndicatorTest, LoopingIndicatorTravelsOnToTheLoopPointWithoutJumping) {
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true, 1);
  // 4.2 s of travel is 21 units, one more than the path, so z should be near 9 on the way back to
  // waypoint 1. A jump to the spawn point would also leave waypointID at 1, which is why the
  // position is checked too.
  engine.RunFor(1.0 + 4.2);  // just past the destination
  EXPECT_EQ(indicator->waypointID, 1);
  const Vec3 p = Position();
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_GT(p.z, 8.0f);  // heading back from the destination, not from the spawn point
}

TEST_F(PathIndicatorTest, TakesANewRouteOnlyForTheSectionItIsCrossing) {
  Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  // 0.2 s of travel puts the indicator near x = 1, still heading for waypoint 1, the section that
  // crossing stands for.
  engine.RunFor(1.2);
  SubPath crossing;
  crossing.parentPath = path;
  crossing.wpIDPlatform = 1;
  // The parent path and waypoint index are set before this call because it publishes the change at
  // once.
  crossing.SetPath(MakeRoute({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(indicator->subPath.get(), crossing.path.get());
  // Another 2.5 units lead from about x = 1 to 3.5, past the points at 1, 2 and 3, so index 3 is
  // next.
  engine.RunFor(0.5);  // three points reached
  ASSERT_EQ(indicator->subWaypointID, 3);

  SubPath elsewhere;
  elsewhere.parentPath = path;
  elsewhere.wpIDPlatform = 2;
  elsewhere.SetPath(MakeRoute({{9, 0, 9}}));
  EXPECT_EQ(indicator->subPath.get(), crossing.path.get());
  EXPECT_EQ(indicator->subWaypointID, 3);

  // Index 3 doesn't exist in a route of two points, so it drops to the last one, 1.
  crossing.SetPath(MakeRoute({{6, 0, 0}, {7, 0, 0}}));
  EXPECT_EQ(indicator->subPath.get(), crossing.path.get());
  EXPECT_EQ(indicator->subWaypointID, 1);  // progress kept, clamped to the new route
}

TEST(PathLineTest, MarksEveryWaypointAndJoinsNeighbours) {
  platform::Engine engine;
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}});
  path->createPathLine = true;
  engine.RunFor(0.05);

  platform::Transform* holder = path->transform().Find("PathLine");
  ASSERT_NE(holder, nullptr);
  std::vector<platform::LineRenderer*> lines;
  // The holder's children include the point markers as well, so the lines are collected by
  // component: n waypoints give n markers and n - 1 lines.
  holder->object().FindAllInChildren(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(holder->numChildren(), 5);  // three points, two lines
  EXPECT_EQ(lines[0]->GetWorldPosition(0), Vec3(0, 0, 0));
  EXPECT_EQ(lines[0]->GetWorldPosition(1), Vec3(4, 0, 0));
  EXPECT_EQ(lines[1]->GetWorldPosition(0), Vec3(4, 0, 0));
  EXPECT_EQ(lines[1]->GetWorldPosition(1), Vec3(4, 0, 6));
}

TEST(PathLineTest, MissingTemplatesLeaveThePathUndrawnWithAWarning) {
  platform::Engine engine;
  platform::LogCapture log;
  platform::Resources::SetRoot("/nonexistent-vessar-assets");
  PathTD* path = MakeTestPath(engine, {{0, 0, 0}, {4, 0, 0}});
  path->createPathLine = true;
  engine.RunFor(0.05);
  // The root is static and outlives this engine, so it is put back before the checks; an ASSERT
  // that returns early then can't leave later tests with the missing folder.
  platform::Resources::SetRoot(VESSAR_ASSETS);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ScenePrefab/PathLine"));
  // The holder is created even when nothing can be drawn, and it stays empty.
  ASSERT_NE(path->transform().Find("PathLine"), nullptr);
  EXPECT_EQ(path->transform().Find("PathLine")->numChildren(), 0);
}

}  // namespace
