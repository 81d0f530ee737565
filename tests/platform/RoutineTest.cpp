#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"

using namespace vessar::platform;

namespace {

class Runner final : public Component {
  VESSAR_COMPONENT(Runner)

 public:
  int fixedSteps = 0;
  double lastFixedTime = 0.0;  // the clock inside the latest fixed step
  void OnFixedStep() override {
    ++fixedSteps;
    lastFixedTime = engine().time().time;
  }

  Routine WaitGame(float seconds, int* resumed) {
    co_await Seconds(seconds);
    ++*resumed;
  }
  Routine WaitReal(float seconds, int* resumed) {
    co_await RealSeconds(seconds);
    ++*resumed;
  }
  Routine CountFrames(int* frames) {
    while (true) {
      ++*frames;
      co_await NextFrame();
    }
  }
  Routine Inner(std::vector<int>* log) {
    log->push_back(2);
    co_await Seconds(0.5f);
    log->push_back(3);
  }
  Routine Outer(std::vector<int>* log) {
    log->push_back(1);
    co_await Inner(log);
    log->push_back(4);
  }
  // The guard's destructor tells whether the routine's frame was destroyed.
  Routine Guarded(std::shared_ptr<int> guard) {
    co_await Seconds(100.0f);
    ++*guard;
  }
  Routine WaitUntil(std::function<bool()> p, int* resumed) {
    co_await Until(std::move(p));
    ++*resumed;
  }
  Routine FixedCounter(int* steps) {
    while (true) {
      co_await NextFixedStep();
      ++*steps;
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() { runner = engine.CreateObject("o")->Add<Runner>(); }
  Engine engine;
  Runner* runner;
};

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  int game = 0;
  int real = 0;
  engine.time().timeScale = 0.0f;
  runner->StartRoutine(runner->WaitGame(0.5f, &game));
  runner->StartRoutine(runner->WaitReal(0.5f, &real));
  engine.RunFor(1.0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(runner->fixedSteps, 0);
  engine.time().timeScale = 1.0f;
  engine.RunFor(0.6);
  EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, TimeScaleMultipliesFixedStepsPerRealSecond) {
  const struct {
    float scale;
    int steps;
  } cases[] = {{1.0f, 50}, {2.5f, 125}, {0.5f, 25}};
  for (const auto& c : cases) {
    Engine e;
    auto* r = e.CreateObject("o")->Add<Runner>();
    e.time().timeScale = c.scale;
    e.RunFor(1.0);
    EXPECT_NEAR(r->fixedSteps, c.steps, 1) << "scale " << c.scale;
  }
}

// A frame that owes more fixed steps than it may run skips the rest instead of carrying them
// into the next frame (which would then be slower still); the clocks stay together.
TEST_F(RoutineTest, AFrameRunsAtMostAHundredFixedStepsAndCarriesNoDebt) {
  struct Case {
    const char* name;
    float step;
    float scale;
    int firstFrame;  // fixed steps run by one frame of a third of a second
  };
  const Case cases[] = {
      {"owed 333, capped", 0.001f, 1.0f, 100},
      {"owed 2500 under a huge time scale, capped", 0.001f, 7.5f, 100},
      {"owed 56 at the default step under fast-forward", 0.015f, 2.5f, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    auto* r = e.CreateObject("o")->Add<Runner>();
    e.time().fixedStep = c.step;
    e.time().timeScale = c.scale;
    e.Frame(Time::kMaxFrameDelta);
    EXPECT_NEAR(r->fixedSteps, c.firstFrame, 1);
    const int afterSlowFrame = r->fixedSteps;
    e.time().timeScale = 1.0f;
    e.Frame(Engine::kDefaultFrameDelta);
    // Only what this frame owes: a sixtieth of a second.
    EXPECT_NEAR(r->fixedSteps - afterSlowFrame, std::lround(Engine::kDefaultFrameDelta / c.step), 1);
    EXPECT_LE(e.time().time - r->lastFixedTime, c.step + 1e-6);  // the fixed clock kept up with the frames
  }
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameAndRoutinesStartAtOnce) {
  int resumed = 0;
  runner->StartRoutine(runner->WaitGame(0.0f, &resumed));
  EXPECT_EQ(resumed, 0);
  engine.Frame(0.001f);
  EXPECT_EQ(resumed, 1);
  int frames = 0;
  runner->StartRoutine(runner->CountFrames(&frames));
  EXPECT_EQ(frames, 1);  // ran up to its first wait
  engine.Frame(0.016f);
  engine.Frame(0.016f);
  EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
  std::vector<int> log;
  runner->StartRoutine(runner->Outer(&log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  engine.RunFor(0.6);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesAndRunDestructors) {
  auto guard = std::make_shared<int>(0);
  std::weak_ptr<int> watch = guard;
  runner->StartRoutine(runner->Guarded(guard));
  guard.reset();
  EXPECT_FALSE(watch.expired());
  runner->object().SetActive(false);
  EXPECT_TRUE(watch.expired());

  runner->object().SetActive(true);
  auto second = std::make_shared<int>(0);
  watch = second;
  std::vector<int> log;
  runner->StartRoutine(runner->Guarded(second));
  runner->StartRoutine(runner->Outer(&log));  // nested frames go too
  second.reset();
  engine.Destroy(&runner->object());
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
  engine.RunFor(1.0);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StopRoutineUntilAndFixedStepWaits) {
  int resumed = 0;
  RoutineHandle h = runner->StartRoutine(runner->WaitGame(0.1f, &resumed));
  EXPECT_TRUE(h.IsRunning());
  runner->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  engine.RunFor(0.5);
  EXPECT_EQ(resumed, 0);

  bool open = false;
  runner->StartRoutine(runner->WaitUntil([&] { return open; }, &resumed));
  engine.RunFor(0.2);
  EXPECT_EQ(resumed, 0);
  open = true;
  engine.Frame(0.016f);
  EXPECT_EQ(resumed, 1);

  int steps = 0;
  runner->StartRoutine(runner->FixedCounter(&steps));
  const auto before = engine.time().fixedStepCount;
  engine.RunFor(0.5);
  EXPECT_EQ(steps, engine.time().fixedStepCount - before);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
  int resumed = 0;
  runner->object().SetActive(false);
  EXPECT_FALSE(runner->StartRoutine(runner->WaitGame(0.0f, &resumed)).IsRunning());
  engine.RunFor(0.1);
  EXPECT_EQ(resumed, 0);
}

}  // namespace
