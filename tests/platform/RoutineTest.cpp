#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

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

// Thousands of routines at once (the scheduler's states come in growing chunks): each one runs,
// the states of those that ended serve the next ones, and an engine that goes ends every routine
// still waiting, in every chunk.
TEST(RoutineStatesTest, ThousandsAtOnceRunAndAnEngineThatGoesEndsEveryOne) {
  constexpr int kEach = 1500;
  auto engine = std::make_unique<Engine>();
  auto* runner = engine->CreateObject("o")->Add<Runner>();
  auto guard = std::make_shared<int>(0);
  int resumed = 0;
  for (int i = 0; i < kEach; ++i) {
    runner->StartRoutine(runner->WaitGame(0.5f, &resumed));
    runner->StartRoutine(runner->Guarded(guard));
  }
  EXPECT_EQ(engine->routines().RunningCount(), 2u * kEach);
  engine->RunFor(1.0);
  EXPECT_EQ(resumed, kEach);
  for (int i = 0; i < kEach; ++i) runner->StartRoutine(runner->WaitGame(0.5f, &resumed));
  engine->RunFor(1.0);
  EXPECT_EQ(resumed, 2 * kEach);
  EXPECT_EQ(engine->routines().RunningCount(), static_cast<std::size_t>(kEach));
  EXPECT_EQ(guard.use_count(), kEach + 1);
  engine.reset();
  EXPECT_EQ(guard.use_count(), 1);
  EXPECT_EQ(*guard, 0);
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

// Where a wait begins, and what it waits for.
enum class Where { BetweenFrames, FirstTick, FrameStep, InputHandling, FixedStep, RoutinePhase, LateFrame, EndOfFrame };
enum class Wait { NextFrame, SecondsZero, SecondsNegative, RealSecondsZero, UntilHolds, NextFixedStep };

const char* Name(Where w) {
  switch (w) {
    case Where::BetweenFrames: return "between frames";
    case Where::FirstTick: return "first tick";
    case Where::FrameStep: return "frame step";
    case Where::InputHandling: return "input handling";
    case Where::FixedStep: return "fixed step";
    case Where::RoutinePhase: return "routine phase";
    case Where::LateFrame: return "late frame";
    case Where::EndOfFrame: return "end of frame";
  }
  return "?";
}

const char* Name(Wait w) {
  switch (w) {
    case Wait::NextFrame: return "NextFrame";
    case Wait::SecondsZero: return "Seconds(0)";
    case Wait::SecondsNegative: return "Seconds(-1)";
    case Wait::RealSecondsZero: return "RealSeconds(0)";
    case Wait::UntilHolds: return "Until(true)";
    case Wait::NextFixedStep: return "NextFixedStep";
  }
  return "?";
}

// Starts one waiting routine from the phase it is told, once, and notes the frame and fixed step
// the wait began and ended in.
class Stage final : public Component {
  VESSAR_COMPONENT(Stage)

 public:
  Where where = Where::BetweenFrames;
  Wait wait = Wait::NextFrame;
  bool armed = false;
  std::int64_t begunFrame = -1, begunStep = -1, begunInStep = 0;
  std::int64_t endedFrame = -1, endedStep = -1;

  void OnFirstTick() override { Fire(Where::FirstTick); }
  void OnFrame() override {
    Fire(Where::FrameStep);
    if (engine().input().KeyPressed(Key::Space)) Fire(Where::InputHandling);
    if (armed && where == Where::RoutinePhase) {
      armed = false;
      StartRoutine(Relay());
    }
    if (armed && where == Where::EndOfFrame) engine().AtEndOfFrame([this] { Fire(Where::EndOfFrame); });
  }
  void OnFixedStep() override { Fire(Where::FixedStep); }
  void OnLateFrame() override { Fire(Where::LateFrame); }

  void Fire(Where at) {
    if (!armed || at != where) return;
    armed = false;
    StartRoutine(Waiter());
  }

  // Reaches the routine phase, then starts the waiter from there.
  Routine Relay() {
    co_await NextFrame();
    where = Where::RoutinePhase;
    armed = true;
    Fire(Where::RoutinePhase);
  }

  Routine Waiter() {
    const Time& t = engine().time();
    begunFrame = t.frameCount;
    begunStep = t.fixedStepCount;
    begunInStep = t.inFixedStep;
    switch (wait) {
      case Wait::NextFrame: co_await NextFrame(); break;
      case Wait::SecondsZero: co_await Seconds(0.0f); break;
      case Wait::SecondsNegative: co_await Seconds(-1.0f); break;
      case Wait::RealSecondsZero: co_await RealSeconds(0.0f); break;
      case Wait::UntilHolds: co_await Until([] { return true; }); break;
      case Wait::NextFixedStep: co_await NextFixedStep(); break;
    }
    endedFrame = t.frameCount;
    endedStep = t.fixedStepCount;
  }
};

TEST(RoutineWaitTest, AWaitEndsNoEarlierThanTheFrameOrStepAfterTheOneItBeganIn) {
  const Where places[] = {Where::BetweenFrames, Where::FirstTick,   Where::FrameStep, Where::InputHandling,
                          Where::FixedStep,     Where::RoutinePhase, Where::LateFrame, Where::EndOfFrame};
  const Wait waits[] = {Wait::NextFrame,       Wait::SecondsZero, Wait::SecondsNegative,
                        Wait::RealSecondsZero, Wait::UntilHolds,  Wait::NextFixedStep};
  for (Where where : places) {
    for (Wait wait : waits) {
      SCOPED_TRACE(testing::Message() << Name(wait) << " begun in " << Name(where));
      Engine engine;
      engine.Frame(0.01f);  // one fixed step every other frame (0.02 s)
      Stage* stage = engine.CreateObject("stage")->Add<Stage>();
      stage->where = where;
      stage->wait = wait;
      stage->armed = true;
      if (where == Where::BetweenFrames) stage->Fire(where);
      if (where == Where::InputHandling) engine.input().QueueKey(Key::Space, true);
      for (int i = 0; i < 8 && stage->endedFrame < 0; ++i) engine.Frame(0.01f);

      ASSERT_GE(stage->begunFrame, 0) << "never began";
      ASSERT_GE(stage->endedFrame, 0) << "never ended";
      if (wait == Wait::NextFixedStep) {
        // Begun inside step k it ends in step k + 1; begun outside, in the next step to run.
        EXPECT_EQ(stage->endedStep, stage->begunStep + (stage->begunInStep ? 1 : 0));
      } else {
        // frameCount names the running frame; between frames it names the coming one.
        EXPECT_EQ(stage->endedFrame, stage->begunFrame + (where == Where::BetweenFrames ? 0 : 1));
      }
    }
  }
}

// Scripted like an ability's target selection: the press that started it must not be its pick.
class Selector final : public Component {
  VESSAR_COMPONENT(Selector)

 public:
  bool selecting = false;
  std::int64_t pickedFrame = -1;
  void OnFrame() override {
    if (!selecting && engine().input().KeyPressed(Key::Space)) {
      selecting = true;
      StartRoutine(SelectTarget());
    }
  }
  Routine SelectTarget() {
    co_await NextFrame();  // the press that selected the ability is not the pick
    while (!engine().input().KeyPressed(Key::Space)) co_await NextFrame();
    pickedFrame = engine().time().frameCount;
  }
};

TEST(RoutineWaitTest, ThePressThatStartsASelectionIsNotItsPick) {
  Engine engine;
  Selector* selector = engine.CreateObject("ui")->Add<Selector>();
  engine.input().QueueKey(Key::Space, true);
  engine.input().QueueKey(Key::Space, false);
  engine.RunFor(0.2);
  EXPECT_TRUE(selector->selecting);
  EXPECT_EQ(selector->pickedFrame, -1);
  engine.input().QueueKey(Key::Space, true);
  const std::int64_t pressFrame = engine.time().frameCount;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(selector->pickedFrame, pressFrame);
}

// A fade in real time, started from a frame step, seen by the late step of every frame.
class Fader final : public Component {
  VESSAR_COMPONENT(Fader)

 public:
  bool start = false;
  float value = -1.0f;
  std::vector<float> seen;
  int rounds = 0;
  void OnFrame() override {
    if (!start) return;
    start = false;
    StartRoutine(Fade(0.0f, 1.0f, 1.0f));
    StartRoutine(Poll());
  }
  void OnLateFrame() override {
    if (value >= 0.0f) seen.push_back(value);
  }
  Routine Fade(float from, float to, float duration) {
    float elapsed = 0.0f;
    value = from;
    while (elapsed < duration) {
      co_await NextFrame();
      elapsed += engine().time().realDelta;
      value = Lerp(from, to, elapsed / duration);
    }
  }
  // "Next frame, then a condition that already holds": one round per frame.
  Routine Poll() {
    while (true) {
      ++rounds;
      co_await NextFrame();
      co_await Until([] { return true; });
    }
  }
};

TEST(RoutineWaitTest, AFadesFirstFrameShowsItsStartAndItEndsOnTime) {
  Engine engine;
  Fader* fader = engine.CreateObject("fade")->Add<Fader>();
  engine.Frame(0.25f);
  fader->start = true;
  for (int i = 0; i < 7; ++i) engine.Frame(0.25f);
  EXPECT_EQ(fader->seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
  // Started in the first of 7 frames; each round takes two frames (next frame, then the check).
  EXPECT_EQ(fader->rounds, 4);
}

TEST(RoutineWaitTest, ABadFrameDeltaCountsAsNoTimeWithOneWarning) {
  const float bad[] = {std::nanf(""), -0.5f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (float delta : bad) {
    SCOPED_TRACE(testing::Message() << "delta " << delta);
    Engine engine;
    Runner* runner = engine.CreateObject("o")->Add<Runner>();
    int game = 0;
    int real = 0;
    runner->StartRoutine(runner->WaitGame(0.05f, &game));
    runner->StartRoutine(runner->WaitReal(0.05f, &real));
    engine.Frame(0.02f);
    LogCapture log;
    engine.Frame(delta);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "frame delta"));
    EXPECT_EQ(engine.time().frameDelta, 0.0f);
    EXPECT_EQ(engine.time().realDelta, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().time), 0.02f);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().realTime), 0.02f);
    EXPECT_EQ(runner->fixedSteps, 1);
    // The clocks go on as before.
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().time), 0.06f);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.time().realTime), 0.06f);
    EXPECT_EQ(runner->fixedSteps, 3);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
  }
  Engine engine;
  engine.time().timeScale = std::numeric_limits<float>::infinity();
  LogCapture log;
  engine.Frame(0.02f);  // would owe endless fixed steps
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "time scale"));
  EXPECT_EQ(engine.time().time, 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(engine.time().realTime), 0.02f);
}

// Timed waits that fall due in the same frame resume in the order they began, whatever their
// wake times: a routine that waits again goes behind those already waiting.
class Timed final : public Component {
  VESSAR_COMPONENT(Timed)

 public:
  std::vector<int>* log = nullptr;
  bool realTime = false;
  int startInFixedStep = -1;  // the id to start from the first fixed step, if any
  float fixedStepWait = 0.0f;
  void OnFixedStep() override {
    if (startInFixedStep < 0) return;
    StartRoutine(Waits(startInFixedStep, {fixedStepWait}));
    startInFixedStep = -1;
  }
  Routine Waits(int id, std::vector<float> waits) {
    for (float s : waits) {
      if (realTime) {
        co_await RealSeconds(s);
      } else {
        co_await Seconds(s);
      }
      log->push_back(id);
    }
  }
};

TEST(RoutineTimerTest, TimersDueInOneFrameResumeInTheOrderTheyBeganWaiting) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> waits;  // per routine, started in this order
    std::vector<float> frames;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"three due together", {{0.3f}, {0.1f}, {0.2f}}, {0.33f}, {0, 1, 2}},
      // Routine 0 waits again at 0.1 and falls due at 0.15, behind routine 1 due at 0.2.
      {"a second wait goes behind", {{0.05f, 0.05f}, {0.2f}}, {0.1f, 0.11f}, {0, 1, 0}},
      {"one at a time", {{0.05f}, {0.15f}, {0.25f}}, {0.1f, 0.1f, 0.1f}, {0, 1, 2}},
      {"a wait again never resumes in the same frame", {{0.01f, 0.01f, 0.01f}}, {0.2f, 0.2f}, {0, 0}},
  };
  for (bool real : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (real ? " (real time)" : " (game time)"));
      Engine engine;
      if (real) engine.time().timeScale = 0.0f;  // game time stands still: only real time counts
      std::vector<int> log;
      Timed* timed = engine.CreateObject("timed")->Add<Timed>();
      timed->log = &log;
      timed->realTime = real;
      for (std::size_t i = 0; i < c.waits.size(); ++i) timed->StartRoutine(timed->Waits(static_cast<int>(i), c.waits[i]));
      for (float f : c.frames) engine.Frame(f);
      EXPECT_EQ(log, c.expected);
    }
  }
}

TEST(RoutineTimerTest, ATimerBegunInAFixedStepWaitsForTheNextFrameAndKeepsItsPlace) {
  Engine engine;
  engine.time().fixedStep = 0.02f;
  std::vector<int> log;
  Timed* timed = engine.CreateObject("timed")->Add<Timed>();
  timed->log = &log;
  timed->StartRoutine(timed->Waits(0, {0.06f}));
  // Begun in the frame's first fixed step, at 0.02: its wake, 0.021, has passed when the frame's
  // routines run at 0.05, but it began in this frame.
  timed->startInFixedStep = 1;
  timed->fixedStepWait = 0.001f;
  engine.Frame(0.05f);
  EXPECT_TRUE(log.empty());
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

// Hundreds of routines waiting different times, over and over: the order they resume in, frame
// by frame, is the order their waits began, as a plain list in that order gives it.
TEST(RoutineTimerTest, ManyTimersKeepTheirOrderAsTheListIsClosedUp) {
  Engine engine;
  std::vector<int> log;
  Timed* timed = engine.CreateObject("timed")->Add<Timed>();
  timed->log = &log;
  constexpr int kRoutines = 300;
  constexpr int kRounds = 12;
  auto wait = [](int id, int round) { return 0.01f * static_cast<float>(1 + (id * 7 + round * 3) % 13); };
  for (int id = 0; id < kRoutines; ++id) {
    std::vector<float> waits;
    for (int round = 0; round < kRounds; ++round) waits.push_back(wait(id, round));
    timed->StartRoutine(timed->Waits(id, waits));
  }
  // The model: waits in the order they began, with the frame each began in.
  struct Waiting {
    double wake;
    int id, round;
    int frame;
  };
  std::vector<Waiting> waiting;
  for (int id = 0; id < kRoutines; ++id) waiting.push_back({static_cast<double>(wait(id, 0)), id, 0, 0});
  std::vector<int> expected;
  double now = 0.0;
  for (int frame = 1; frame <= 120; ++frame) {
    constexpr float kDelta = 0.016f;
    now += kDelta;
    engine.Frame(kDelta);
    std::vector<Waiting> kept, resumed;
    for (const Waiting& w : waiting) (w.wake <= now && w.frame < frame ? resumed : kept).push_back(w);
    for (const Waiting& w : resumed) {
      expected.push_back(w.id);
      if (w.round + 1 < kRounds) kept.push_back({now + static_cast<double>(wait(w.id, w.round + 1)), w.id, w.round + 1, frame});
    }
    waiting = kept;
    ASSERT_EQ(log, expected) << "frame " << frame;
  }
  EXPECT_TRUE(waiting.empty());
  EXPECT_EQ(log.size(), static_cast<std::size_t>(kRoutines * kRounds));
}

}  // namespace
