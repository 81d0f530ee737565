#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "abilities/AbilityManager.h"
#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/PathTD.h"
#include "paths/SubPath.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "units/ObjectPoolManager.h"
#include "units/UnitAnimation.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"
#include "TestPath.h"

using namespace vessar;
using platform::Vec3;

namespace {

class CreepTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.Seed(11); }

  // Creeps walk the waypoints exactly: no per-creep offset.
  PathTD* MakePath(const std::vector<Vec3>& points, bool loop = false, int loopPoint = 0) {
    PathTD* path = test::MakeTestPath(engine, points, loop, loopPoint);
    path->dynamicOffset = 0.0f;
    return path;
  }

  // A creep entering play at the path's spawn point.
  UnitCreep* Spawn(PathTD* path, float moveSpeed = 3.0f) {
    platform::SceneObject* o = engine.CreateObject("Creep");
    o->transform().SetPosition(path->GetSpawnPoint()->position());
    auto* creep = o->Add<UnitCreep>();
    creep->moveSpeed = moveSpeed;
    creep->Init(path, serial++, 0);
    return creep;
  }

  // One fixed physics step (and the frame around it).
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(engine.time().fixedStep);
  }
  float dt() const { return engine.time().fixedStep; }

  platform::Engine engine;
  int serial = 0;
};

TEST_F(CreepTest, WalksEveryLegAtItsSpeedAndNeverPassesAWaypoint) {
  const std::vector<Vec3> points{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {-2, 0, 4}};
  PathTD* path = MakePath(points);
  const float speed = 2.5f / (50.0f * dt());  // 0.05 units per step: every leg takes whole steps
  UnitCreep* creep = Spawn(path, speed);
  platform::LogCapture log;
  platform::Ref<platform::SceneObject> alive = &creep->object();

  Vec3 last = creep->transform().position();
  int steps = 0;
  while (alive && !creep->destroyed && steps < 1000) {
    const int leg = creep->waypointID;
    Step();
    ++steps;
    if (!alive) break;
    const Vec3 now = creep->transform().position();
    EXPECT_LE(platform::Distance(last, now), 0.05f + 1e-5f) << "step " << steps;
    // Still on the leg it was walking: between the two waypoints, never beyond the second.
    const Vec3& a = points[static_cast<std::size_t>(leg - 1)];
    const Vec3& b = points[static_cast<std::size_t>(leg)];
    EXPECT_NEAR(platform::Distance(a, now) + platform::Distance(now, b), platform::Distance(a, b), 1e-4f)
        << "step " << steps;
    last = now;
  }
  // 12 units at 0.05 per step, plus one standing step as each waypoint counts as reached.
  EXPECT_EQ(steps, 240 + 3);
  EXPECT_TRUE(log.Contains("ReachDestination"));
}

TEST_F(CreepTest, APointCountsAsReachedWithinHalfACentimetre) {
  PathTD* path = MakePath({{0, 0, 0}, {10, 0, 0}});
  UnitCreep* creep = Spawn(path, 3.0f);
  struct Case {
    float distance;
    bool reached;
    float moved;
  };
  for (const Case& c : {Case{0.004f, true, 0.0f}, Case{0.01f, false, 0.01f}, Case{1.0f, false, 3.0f * dt()}}) {
    creep->transform().SetPosition(Vec3(0, 0, 0));
    EXPECT_EQ(creep->MoveToPoint(Vec3(c.distance, 0, 0)), c.reached) << c.distance;
    EXPECT_NEAR(creep->transform().position().x, c.moved, 1e-6f) << c.distance;
  }
}

TEST_F(CreepTest, DynamicOffsetIsDrawnOncePerCreepAndKeptForItsLife) {
  for (float offset : {0.0f, 1.0f}) {
    PathTD* path = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    path->dynamicOffset = offset;
    UnitCreep* a = Spawn(path);
    UnitCreep* b = Spawn(path);
    const Vec3 offsetA = a->GetPathDynamicOffset();
    EXPECT_EQ(offsetA.y, 0.0f);
    EXPECT_LE(std::abs(offsetA.x), offset);
    EXPECT_LE(std::abs(offsetA.z), offset);
    EXPECT_EQ(a->transform().position(), offsetA);  // moved off the spawn point by its offset
    if (offset > 0.0f) {
      EXPECT_NE(offsetA, b->GetPathDynamicOffset());
    }

    Step(100);  // 2 s: the corner at (4, 0, 0) is behind it
    EXPECT_EQ(a->GetPathDynamicOffset(), offsetA);
    const Vec3 onRoute = a->transform().position() - offsetA;
    EXPECT_NEAR(onRoute.x, 4.0f, 1e-4f) << "offset " << offset;
    EXPECT_GT(onRoute.z, 1.0f);
    engine.Destroy(&a->object());
    engine.Destroy(&b->object());
  }
}

TEST_F(CreepTest, StunFreezesMovementAndTurningWhileSlowScalesSpeedAndAnimation) {
  PathTD* path = MakePath({{0, 0, 0}, {0, 0, 100}});
  UnitCreep* creep = Spawn(path, 4.0f);
  auto* animator = creep->object().Add<platform::Animator>();
  creep->object().Add<UnitAnimation>()->animator = animator;
  creep->transform().SetRotation(platform::Euler(0, 90, 0));  // facing away from the path
  const platform::Quat facing = creep->transform().rotation();

  creep->ApplyStun(1.0f);
  Step(static_cast<int>(std::lround(0.9f / dt())));
  EXPECT_EQ(creep->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(creep->transform().rotation(), facing);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4.0f);

  Step(static_cast<int>(std::lround(0.2f / dt())));
  EXPECT_GT(creep->transform().position().z, 0.0f);  // the stun is over
  creep->ApplySlow(Slow(0.25f, 100.0f));
  const float z = creep->transform().position().z;
  Step(static_cast<int>(std::lround(1.0f / dt())));  // 1 s at a quarter of 4 units per second
  EXPECT_NEAR(creep->transform().position().z - z, 1.0f, 1e-3f);
  EXPECT_LT(platform::Angle(creep->transform().rotation(), platform::Identity()), 1.0f);
  EXPECT_FLOAT_EQ(creep->GetMoveSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

// A pooled creep with an animation, spawned as the spawner does it (from the pool, then Init at
// once): it stands where it was asked, and its first life plays its clips like every later one,
// wherever the animator sits.
TEST_F(CreepTest, PooledAnimatedCreepStandsWhereSpawnedAndPlaysItsClipsFromTheFirstLife) {
  struct Case {
    const char* name;
    bool animatorOnModel;  // on a child that carries the model, else on the creep's own object
  };
  const Case cases[] = {{"animator on the creep's own object", false}, {"animator on the model", true}};
  ObjectPoolManager::Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject* prefab = engine.CreateTemplate(c.name);
    prefab->Add<UnitCreep>();
    platform::SceneObject* animated = prefab;
    if (c.animatorOnModel) {
      animated = engine.CreateTemplate("Model", &prefab->transform());
      animated->transform().SetLocalPosition({0, 0.5f, 0});
    }
    auto* animation = prefab->Add<UnitAnimation>();
    animation->animator = animated->Add<platform::Animator>();
    animation->clipSpawn = platform::AnimationClip{"Rise", 0.5f};
    animation->clipDestroyed = platform::AnimationClip{"Die", 1.2f};
    ObjectPoolManager::New(prefab, 1);

    for (int life = 1; life <= 2; ++life) {
      SCOPED_TRACE(life == 1 ? "first life" : "second life");
      platform::SceneObject* object = ObjectPoolManager::Spawn(prefab, {7, 0, 3}, platform::Identity());
      auto* creep = object->Get<UnitCreep>();
      creep->Init(nullptr, life, 0);
      auto* animator = c.animatorOnModel ? object->transform().child(0)->object().Get<platform::Animator>()
                                         : object->Get<platform::Animator>();
      EXPECT_EQ(object->transform().position(), Vec3(7, 0, 3));
      if (c.animatorOnModel) {
        EXPECT_EQ(animator->transform().localPosition(), Vec3(0, 0.5f, 0));
      }
      EXPECT_EQ(animator->TriggerCount("Spawn"), life);
      // Killed in its first frame: the death clip plays and holds the return to the pool.
      creep->ApplyDamage(1000.0f);
      EXPECT_TRUE(animator->GetBool("Destroyed"));
      Step();
      EXPECT_TRUE(object->active());
      engine.RunFor(1.3);
      EXPECT_FALSE(object->active());
      if (c.animatorOnModel) animator->transform().SetLocalPosition({1, 1, 1});  // moved while dying
    }
  }
}

TEST_F(CreepTest, RemainingDistanceShrinksWithEveryStep) {
  PathTD* path = MakePath({{0, 0, 0}, {6, 0, 0}, {6, 0, 8}});
  UnitCreep* creep = Spawn(path, 2.0f);
  EXPECT_FLOAT_EQ(creep->GetDistFromDestination(), 14.0f);
  float last = creep->GetDistFromDestination();
  for (int i = 0; i < 200; ++i) {  // 4 s at 0.02 s per step
    Step();
    EXPECT_LT(creep->GetDistFromDestination(), last + 1e-6f);
    last = creep->GetDistFromDestination();
  }
  EXPECT_NEAR(creep->GetDistFromDestination(), 14.0f - 8.0f, 0.1f);
  EXPECT_NEAR(creep->CalculateDistFromDestination(), creep->GetDistFromDestination(), 1e-3f);
}

TEST_F(CreepTest, WithoutARouteACreepWaitsUntilTheRouteChanges) {
  // A path with a platform section whose route is not known yet.
  PathTD* path = MakePath({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
  path->isLinearPath = false;
  path->wpSectionList[1].isPlatform = true;
  UnitCreep* creep = Spawn(path);
  Step(50);
  EXPECT_EQ(creep->transform().position(), Vec3(0, 0, 0));

  SubPath later;  // a platform the creep has not reached
  later.parentPath = path;
  later.wpIDPlatform = 2;
  later.SetPath(MakeRoute({{8, 0, 8}}));
  EXPECT_TRUE(creep->subPath->empty());

  SubPath crossing;
  crossing.parentPath = path;
  crossing.wpIDPlatform = 1;
  const Route route = MakeRoute({{0, 0, 3}, {4, 0, 3}, {4, 0, 0}});
  crossing.SetPath(route);
  EXPECT_EQ(creep->subPath.get(), route.get());
  EXPECT_EQ(creep->subWaypointID, 0);
  EXPECT_FLOAT_EQ(creep->GetDistFromDestination(), 3.0f + 4.0f + 3.0f + 4.0f);
  Step(100);  // 2 s at 3 units per second
  EXPECT_NEAR(platform::Distance(creep->transform().position(), Vec3(3, 0, 3)), 0.0f, 0.1f);
}

TEST_F(CreepTest, CreepTemplatesReadTheUnitFieldsAndTheCreepFields) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("Creeps/Runner", R"({
    "name": "Runner",
    "components": [{"type": "UnitCreep", "fields": {
      "unitName": "Runner", "defaultHP": 40, "type": "Offense", "moveSpeed": 5.5,
      "valueRscMin": [1, 2], "flying": true}}]
  })");
  platform::SceneObject* prefab = platform::Resources::LoadTemplate(engine, "Creeps/Runner");
  platform::Resources::ClearMemoryFiles();
  ASSERT_NE(prefab, nullptr);
  const auto* creep = prefab->Get<UnitCreep>();
  ASSERT_NE(creep, nullptr);
  EXPECT_EQ(creep->unitName, "Runner");
  EXPECT_FLOAT_EQ(creep->defaultHP, 40.0f);
  EXPECT_EQ(creep->type, CreepType::Offense);
  EXPECT_FLOAT_EQ(creep->moveSpeed, 5.5f);
  EXPECT_EQ(creep->valueRscMin, (std::vector<int>{1, 2}));

  // Flying creeps go on their own layer, where towers that hit air look for them.
  platform::SceneObject* flyer = engine.Instantiate(*prefab);
  EXPECT_EQ(flyer->layer(), Vessar::GetLayerCreepF());
  EXPECT_NE(flyer->Get<platform::Collider>(), nullptr);
}

// Life, counting and rewards as the level's managers see them.
class CreepLevelTest : public CreepTest {
 protected:
  void SetUp() override {
    CreepTest::SetUp();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    // The real databases load with the level; their templates use the engine's components.
    platform::RegisterEngineComponents();
    platform::SceneObject* managers = engine.CreateObject("Managers");
    // The game control first: it brings up the level, then the test sets the managers' state.
    game = managers->Add<GameControl>();
    resources = managers->Add<ResourceManager>();
    for (int i = 0; i < 3; ++i) {
      Rsc rsc;
      rsc.ID = i;
      rsc.value = 100;
      resources->rscList.push_back(rsc);
    }
    abilities = managers->Add<AbilityManager>();
    spawner = managers->Add<SpawnManager>();
    spawner->waveList.resize(1);
    spawner->waveList[0].activeUnitCount = 1;
    spawner->activeUnitCount = 1;
    lifeToken = Vessar::onLifeE().Subscribe([this](int change) { lifeChanges.push_back(change); });
    rscToken = Vessar::onResourceE().Subscribe([this](const std::vector<int>& c) { rscChanges.push_back(c); });
  }
  void TearDown() override {
    Vessar::onLifeE().Unsubscribe(lifeToken);
    Vessar::onResourceE().Unsubscribe(rscToken);
  }

  ResourceManager* resources = nullptr;
  GameControl* game = nullptr;
  AbilityManager* abilities = nullptr;
  SpawnManager* spawner = nullptr;
  std::vector<int> lifeChanges;
  std::vector<std::vector<int>> rscChanges;
  platform::Event<LifeHandler>::Token lifeToken = 0;
  platform::Event<ResourceHandler>::Token rscToken = 0;
};

TEST_F(CreepLevelTest, ArrivalCostsLifeAndEndsTheCreepWithoutReward) {
  PathTD* path = MakePath({{0, 0, 0}, {1.5, 0, 0}});
  game->playerLife = 10;
  UnitCreep* creep = Spawn(path);
  creep->lifeCost = 3;
  creep->valueRscMin = {5, 5, 5};
  creep->valueRscMax = {5, 5, 5};
  int arrivals = 0;
  const auto token = Vessar::onCreepDestinationE().Subscribe([&](UnitCreep* c) { arrivals += c == creep; });
  platform::Ref<platform::SceneObject> alive = &creep->object();
  Step(static_cast<int>(std::lround(1.0f / dt())));
  Vessar::onCreepDestinationE().Unsubscribe(token);

  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(game->playerLife, 7);
  EXPECT_EQ(lifeChanges, (std::vector<int>{-3}));
  EXPECT_TRUE(rscChanges.empty());
  EXPECT_FALSE(alive);  // no destination animation: straight back to the pool
}

TEST_F(CreepLevelTest, ALoopingCreepPaysLifeEveryLapAndCountsOnceInItsWave) {
  PathTD* path = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}, true, 1);
  game->playerLife = 20;
  UnitCreep* creep = Spawn(path, 6.0f);
  // 27 units of walking time: 6 to the end, then laps of 6 from (3, 0, 0), less a standing
  // step at every point reached.
  Step(static_cast<int>(std::lround(4.5f / dt())));
  EXPECT_EQ(lifeChanges, (std::vector<int>(4, -1)));
  EXPECT_EQ(game->playerLife, 16);
  EXPECT_FALSE(creep->destroyed);
  EXPECT_EQ(spawner->activeUnitCount, 1);  // still in play: not yet counted

  creep->ApplyDamage(1000.0f);
  EXPECT_TRUE(creep->destroyed);
  EXPECT_EQ(spawner->activeUnitCount, 0);
  creep->Destroyed();  // a late second report changes nothing
  EXPECT_EQ(spawner->activeUnitCount, 0);
}

TEST_F(CreepLevelTest, AKillPaysAWholeAmountFromMinUpToButBelowMax) {
  PathTD* path = MakePath({{0, 0, 0}, {100, 0, 0}});
  std::set<int> drawn;
  for (int kill = 0; kill < 60; ++kill) {
    UnitCreep* creep = Spawn(path);
    creep->valueRscMin = {5, 0, 2};
    creep->valueRscMax = {5, 1, 6};
    creep->valueEnergyGain = 2;
    creep->lifeValue = kill == 0 ? 1 : 0;
    creep->Destroyed();
    ASSERT_EQ(rscChanges.size(), static_cast<std::size_t>(kill + 1));
    const std::vector<int>& paid = rscChanges.back();
    EXPECT_EQ(paid[0], 5);
    EXPECT_EQ(paid[1], 0);
    EXPECT_GE(paid[2], 2);
    EXPECT_LT(paid[2], 6);
    drawn.insert(paid[2]);
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(resources->rscList[0].value, 100 + 60 * 5);
  EXPECT_FLOAT_EQ(abilities->energy, 100.0f);  // 120 earned, capped
  EXPECT_EQ(lifeChanges, (std::vector<int>{1}));
}

TEST_F(CreepLevelTest, RewardListsAreFittedToTheResourceKindsAtInit) {
  PathTD* path = MakePath({{0, 0, 0}, {100, 0, 0}});
  platform::SceneObject* o = engine.CreateObject("Creep");
  auto* creep = o->Add<UnitCreep>();
  creep->valueRscMin = {4};
  creep->valueRscMax = {4, 9, 9, 9, 9};
  creep->Init(path, 0, 0);
  EXPECT_EQ(creep->valueRscMin, (std::vector<int>{4, 0, 0}));
  EXPECT_EQ(creep->valueRscMax, (std::vector<int>{4, 9, 9}));
}

TEST_F(CreepLevelTest, SplitCreepsContinueTheParentsWalkWithScaledHitPoints) {
  PathTD* path = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 20}});
  platform::SceneObject* splitTemplate = engine.CreateTemplate("Splitling");
  splitTemplate->Add<UnitCreep>();
  ObjectPoolManager::Init();

  spawner->totalSpawnCount = 1;
  UnitCreep* parent = Spawn(path);
  parent->waveID = 0;
  parent->defaultHP = 100.0f;
  parent->defaultShield = 8.0f;
  parent->Init(path, 0, 0);
  parent->spawnUponDestroyed = splitTemplate;
  parent->spawnUponDestroyedCount = 3;
  parent->spawnUnitHPMultiplier = 0.5f;
  Step(static_cast<int>(std::lround(2.0f / dt())));  // past the first corner
  ASSERT_EQ(parent->waypointID, 2);

  parent->ApplyDamage(1000.0f);
  std::vector<UnitCreep*> all = engine.All<UnitCreep>();
  std::erase_if(all, [&](UnitCreep* c) { return c == parent || c->destroyed; });
  ASSERT_EQ(all.size(), 3u);
  std::set<int> serials;
  for (UnitCreep* child : all) {
    EXPECT_EQ(child->waypointID, parent->waypointID);
    EXPECT_EQ(child->subWaypointID, parent->subWaypointID);
    EXPECT_EQ(child->subPath.get(), parent->subPath.get());
    EXPECT_EQ(child->waveID, 0);
    EXPECT_FLOAT_EQ(child->defaultHP, 50.0f);
    EXPECT_FLOAT_EQ(child->HP, 50.0f);
    EXPECT_FLOAT_EQ(child->defaultShield, 4.0f);
    EXPECT_LE(platform::Distance(child->transform().position(), parent->transform().position()), 1.0f);
    serials.insert(child->instanceID);
  }
  EXPECT_EQ(serials, (std::set<int>{1, 2, 3}));  // the spawn count before each
  EXPECT_EQ(spawner->totalSpawnCount, 4);
  EXPECT_EQ(spawner->activeUnitCount, 3);  // three added, the parent cleared

  Step(static_cast<int>(std::lround(1.0f / dt())));  // they walk on along the parent's route
  for (UnitCreep* child : all) EXPECT_GT(child->transform().position().z, 1.0f);
}

}  // namespace
