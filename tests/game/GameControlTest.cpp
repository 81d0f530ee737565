// The level's referee: life, its cap and regeneration, the end of the level, pause and
// fast-forward, and the scene flow with the resources carried between levels.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace vessar::test {
namespace {

using GameControlTest = LevelFixture;

TEST_F(GameControlTest, BringsTheLevelUpWithItsStepAndNormalSpeed) {
  // Starting from a scale of 3 makes the later check for 1 meaningful: bringing the level up has
  // to reset the scale, not merely leave it alone.
  engine.time().timeScale = 3.0f;
  // The callback sets fields before the level applies them, which is why the step set here is
  // already the engine's fixed step on return.
  MakeLevel([&] { gameControl->timeStep = 0.02f; });
  EXPECT_EQ(GameControl::Instance(), gameControl);
  EXPECT_FLOAT_EQ(engine.time().fixedStep, 0.02f);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(ResourceManager::GetResourceCount(), 2);  // initialised during creation
  EXPECT_TRUE(GameControl::IsGamePlaying());
}

// A step of 0 or less would never run a fixed step, and a tiny one would never end a frame: a
// step outside 0.001 to 0.1 s is refused with a message naming the field, and the default runs.
TEST_F(GameControlTest, TimeStepOutsideTheSaneRangeIsRefusedForTheDefault) {
  struct Case {
    float timeStep;
    float applied;
  };
  // Both bounds are accepted: 0.001 and 0.1 come back unchanged, while 0.5 and NAN fall back to
  // 0.015.
  const Case cases[] = {{0.0f, 0.015f},   {-0.02f, 0.015f}, {1e-9f, 0.015f},  {0.5f, 0.015f},
                        {NAN, 0.015f},    {0.001f, 0.001f}, {0.1f, 0.1f},     {0.02f, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeStep);
    platform::LogCapture log;
    MakeLevel([&] { gameControl->timeStep = c.timeStep; });
    EXPECT_FLOAT_EQ(engine.time().fixedStep, c.applied);
    // NAN compares unequal to everything, itself included, so its row counts as refused without a
    // special case.
    const bool refused = c.applied != c.timeStep;
    EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "GameControl timeStep"), refused);
    if (refused) {
      EXPECT_TRUE(log.Contains("object 'Level': GameControl timeStep"));
      EXPECT_TRUE(log.Contains("is outside 0.001 to 0.1 seconds; the default 0.015 is used"));
    }
    const std::int64_t before = engine.time().fixedStepCount;
    engine.RunFor(0.5);
    // The longest accepted step, 0.1 s, fits about five times into 0.5 s; asking for four leaves
    // room for rounding at the frame edges.
    EXPECT_GE(engine.time().fixedStepCount - before, 4);  // the level's creeps would walk
    // Each round builds its own level, so the old one has to go before the next step value is
    // tried.
    engine.Destroy(level);
  }
}

// An engine is running here but no level exists. The cap reads -1, the same as for a level without
// a cap, and the two calls that would change life or end the game publish nothing.
TEST_F(GameControlTest, ClassWideQueriesAreNeutralWithoutALevel) {
  EXPECT_FALSE(GameControl::IsGameOver());
  EXPECT_FALSE(GameControl::IsGameStarted());
  EXPECT_EQ(GameControl::GetPlayerLife(), 0);
  EXPECT_EQ(GameControl::GetPlayerLifeCap(), -1);
  GameControl::GainLife(3);
  GameControl::GameOver(false);
  EXPECT_TRUE(hub.life.empty());
  EXPECT_TRUE(hub.gameOver.empty());
}

// One creep's cost and its result, counted from the 10 lives that the test asserts first.
struct LifeCostCase {
  int lifeCost;
  int lifeAfter;
  bool over;
};

// The parameter comes in through WithParamInterface because LevelFixture is already a test
// fixture; TestWithParam would add a second testing::Test base.
class LifeCostTest : public LevelFixture, public testing::WithParamInterface<LifeCostCase> {};

TEST_P(LifeCostTest, CreepAtTheDestinationCostsItsLifeAndMayEndTheLevel) {
  const LifeCostCase c = GetParam();
  MakeLevel();
  ASSERT_EQ(GameControl::GetPlayerLife(), 10);
  auto* creep = engine.CreateObject("Creep")->Add<UnitCreep>();
  creep->lifeCost = c.lifeCost;
  GameControl::OnCreepReachDestination(creep->lifeCost);
  EXPECT_EQ(GameControl::GetPlayerLife(), c.lifeAfter);
  EXPECT_EQ(hub.life, std::vector<int>{-c.lifeCost});  // the cost, not the change that was left
  EXPECT_EQ(GameControl::IsGameOver(), c.over);
  // The published flag tells whether the player won, so a loss is a single false, and a level that
  // goes on publishes nothing.
  EXPECT_EQ(hub.gameOver, c.over ? std::vector<bool>{false} : std::vector<bool>{});
}

// From 10 lives, a cost of 3 leaves 7. A cost of 12 stops at 0 instead of going to -2, though -12
// is still published, and a cost of exactly 10 already ends the level.
INSTANTIATE_TEST_SUITE_P(Costs, LifeCostTest,
                         testing::Values(LifeCostCase{3, 7, false}, LifeCostCase{12, 0, true},
                                         LifeCostCase{10, 0, true}));

TEST_F(GameControlTest, LifeCapClampsGainsButThePublishedChangeIsTheRequestedOne) {
  MakeLevel([&] {
    gameControl->capLife = true;
    gameControl->playerLifeCap = 25;
    gameControl->playerLife = 40;  // above the cap: clamped on the first tick
  });
  engine.RunFor(0.05);
  EXPECT_EQ(GameControl::GetPlayerLife(), 25);
  // Written straight to the field, so no event is sent. The gain then makes 18 + 10 = 28, which is
  // cut to 25, while listeners hear 10. That 10 is the only entry, so the earlier clamp from 40 to
  // 25 was silent too.
  gameControl->playerLife = 18;
  GameControl::GainLife(10);
  EXPECT_EQ(GameControl::GetPlayerLife(), 25);
  EXPECT_EQ(hub.life, std::vector<int>{10});
  EXPECT_EQ(GameControl::GetPlayerLifeCap(), 25);
}

TEST_F(GameControlTest, NoCapReadsMinusOneEvenWithACapValue) {
  // Only the value is set, not capLife, so the cap stays off and 10 + 50 reaches 60, well past 20.
  MakeLevel([&] { gameControl->playerLifeCap = 20; });
  EXPECT_EQ(GameControl::GetPlayerLifeCap(), -1);
  GameControl::GainLife(50);
  EXPECT_EQ(GameControl::GetPlayerLife(), 60);
}

TEST_F(GameControlTest, RegenerationPaysWholeLivesOneAtATimeAndWaitsWhilePaused) {
  MakeLevel([&] {
    gameControl->enableLifeGen = true;
    gameControl->lifeRegenRate = 0.4f;
  });
  std::vector<double> arrivals;
  // The handler refers to the local list of arrivals, so it is unsubscribed before that list goes
  // out of scope.
  const auto token = Vessar::onLifeE().Subscribe([&](int v) {
    EXPECT_EQ(v, 1);
    arrivals.push_back(engine.time().time);
  });
  RunUntil(8.5);
  Vessar::onLifeE().Unsubscribe(token);
  ASSERT_EQ(arrivals.size(), 3u);
  // The routine starts on the first tick, one frame in.
  const double start = platform::Engine::kDefaultFrameDelta;
  // The times fit 0.4 being added once a second and paid out at a whole life: 0.4, 0.8, 1.2 pays
  // at 3 s and keeps 0.2; 0.6, 1.0 pays at 5 s; 0.4, 0.8, 1.2 pays at 8 s. Smooth growth would
  // have paid at 2.5 s instead.
  EXPECT_NEAR(arrivals[0], start + 3.0, 0.02);
  EXPECT_NEAR(arrivals[1], start + 5.0, 0.02);
  EXPECT_NEAR(arrivals[2], start + 8.0, 0.02);
  EXPECT_EQ(GameControl::GetPlayerLife(), 13);

  GameControl::PauseGame();
  // Ten unpaused seconds at this rate would add four more lives.
  engine.RunFor(10.0);
  EXPECT_EQ(GameControl::GetPlayerLife(), 13);
}

TEST_F(GameControlTest, GameOverHappensOnceAndAWinAfterALossChangesNothing) {
  // A non-zero starting amount gives the level something to carry, so the empty list at the end
  // shows that neither the loss nor the late win stored it.
  MakeLevel([&] { resources->startingValueList = {250, 0}; });
  GameControl::GameOver(false);
  GameControl::GameOver(true);
  EXPECT_TRUE(GameControl::IsGameOver());
  EXPECT_FALSE(GameControl::HasPlayerWon());
  EXPECT_EQ(hub.gameOver, std::vector<bool>{false});
  EXPECT_TRUE(ResourceManager::Carried().lastLevelValueList.empty());  // a loss carries nothing
}

// An ended level stays ended: menus that pause and resume (the perk menu) change neither the
// state nor the time scale, and a later win is not recorded.
TEST_F(GameControlTest, PauseAndResumeChangeNothingOnceTheLevelIsOver) {
  struct Case {
    const char* name;
    bool fastForwardAtTheEnd;
    std::vector<void (*)()> calls;
  };
  const std::vector<Case> cases = {
      {"pause then resume", false, {&GameControl::PauseGame, &GameControl::ResumeGame}},
      {"resume alone", false, {&GameControl::ResumeGame}},
      {"pause alone, under fast-forward", true, {&GameControl::PauseGame}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLevel([&] { gameControl->ffSpeed = 3.0f; });
    if (c.fastForwardAtTheEnd) GameControl::FastForwardOn();
    // Taken after the optional fast-forward, so it is 3 in the last case and 1 in the others.
    const float scale = engine.time().timeScale;
    GameControl::GameOver(false);
    for (void (*call)() : c.calls) call();
    EXPECT_EQ(GameControl::GetGameState(), GameState::Over);
    EXPECT_FLOAT_EQ(engine.time().timeScale, scale);
    // During play PauseGame switches fast-forward off; after the end it has to leave it on.
    EXPECT_EQ(GameControl::IsFastForwardOn(), c.fastForwardAtTheEnd);
    GameControl::GameOver(true);
    EXPECT_FALSE(GameControl::HasPlayerWon());
    engine.Destroy(level);
  }
  // The hub outlives the levels, so it holds one loss per case, and no late win was published.
  EXPECT_EQ(hub.gameOver, std::vector<bool>(cases.size(), false));
}

TEST_F(GameControlTest, PauseEndsFastForwardAndResumeIsNormalSpeed) {
  MakeLevel([&] { gameControl->ffSpeed = 3.0f; });
  GameControl::FastForwardOn();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 3.0f);
  EXPECT_TRUE(GameControl::IsFastForwardOn());
  GameControl::PauseGame();
  EXPECT_TRUE(GameControl::IsGamePaused());
  EXPECT_FALSE(GameControl::IsFastForwardOn());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(hub.fastForward, (std::vector<bool>{true, false}));
  // Resume does not bring the earlier speed of 3 back, because the pause has already ended
  // fast-forward.
  GameControl::ResumeGame();
  EXPECT_TRUE(GameControl::IsGamePlaying());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(GameControlTest, LoadingWithoutASceneNameWarnsAndStays) {
  MakeLevel();
  // With a scene manager present, the missing scene name is what keeps the level in place.
  platform::SceneManager scenes(engine);
  platform::LogCapture log;
  GameControl::LoadNextScene();
  GameControl::LoadMainMenu();
  // Loads take effect in later frames, so a few must run before the unchanged instance proves
  // anything.
  engine.RunFor(0.05);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Trying to load unspecificed scene"));
  EXPECT_EQ(GameControl::Instance(), gameControl);
}

// Two levels in memory: the first starts with (250, 0) and leads to the second, which takes the
// amounts of the last won level.
class SceneFlowTest : public LevelFixture {
 protected:
  // The second scene's own [1, 1] differs from both the carried and the database amounts, so the
  // tests can tell which source was used.
  void SetUp() override {
    LevelFixture::SetUp();
    platform::Resources::SetMemoryFile("Scenes/First", R"({"objects": [{"name": "Level", "components": [
      {"type": "ResourceManager", "fields": {"startingValueList": [250, 0]}},
      {"type": "GameControl", "fields": {"nextScene": "Second"}}]}]})");
    platform::Resources::SetMemoryFile("Scenes/Second", R"({"objects": [{"name": "Level", "components": [
      {"type": "ResourceManager", "fields": {"carryFromLastScene": true, "startingValueList": [1, 1]}},
      {"type": "GameControl", "fields": {"nextScene": "First"}}]}]})");
  }
  std::vector<int> Amounts() {
    std::vector<int> values;
    for (const Rsc& rsc : ResourceManager::GetResourceList()) values.push_back(rsc.value);
    return values;
  }
  // As a member of the derived class it is destroyed before the fixture's engine, which it refers
  // to.
  platform::SceneManager scenes{engine};
};

TEST_F(SceneFlowTest, AWinCarriesTheAmountsAndARestartStartsWhereTheLevelBegan) {
  ASSERT_TRUE(scenes.LoadNow("First"));
  EXPECT_EQ(Amounts(), (std::vector<int>{250, 0}));
  GameControl::GameOver(true);
  GameControl::LoadNextScene();
  engine.RunFor(0.05);
  ASSERT_EQ(scenes.loadedSceneName(), "Second");
  EXPECT_EQ(Amounts(), (std::vector<int>{250, 0}));

  // Leaves 150, so the restart has to restore the 250 the level began with, not the current
  // amount. Fast-forward is on to show that the restart also returns to normal speed.
  ResourceManager::SpendResource({100, 0});
  GameControl::FastForwardOn();
  GameControl::RestartScene();
  engine.RunFor(0.05);
  EXPECT_EQ(scenes.loadedSceneName(), "Second");
  EXPECT_EQ(Amounts(), (std::vector<int>{250, 0}));
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);

  // A loss carries nothing: the next level started from the menu begins with the last win's.
  ResourceManager::SpendResource({50, 0});
  // The level is lost with 200 left; the 250 seen after the next load is still the amount stored
  // by the win.
  GameControl::GameOver(false);
  GameControl::Load("Second");
  engine.RunFor(0.05);
  EXPECT_EQ(Amounts(), (std::vector<int>{250, 0}));
}

TEST_F(SceneFlowTest, TheFirstLevelOfARunWithCarryOverTakesTheDatabaseAmounts) {
  // No level has been won yet, so there is nothing to carry. The result is neither scene's
  // starting list: 5 and 7 come from outside both scene files.
  ASSERT_TRUE(scenes.LoadNow("Second"));
  EXPECT_EQ(Amounts(), (std::vector<int>{5, 7}));
}

}  // namespace
}  // namespace vessar::test
