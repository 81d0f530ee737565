#pragma once
// Keeps the routines that wait and resumes them in the engine's routine phases.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Routine.h"
#include "platform/Time.h"

namespace vessar::platform {

class RoutineScheduler;

struct RoutineState {
  Routine::Handle root;
  Component* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  std::uint32_t generation = 0;
  bool inUse = false;
  bool running = false;        // inside resume(): it cannot be destroyed now
  bool stopRequested = false;  // destroy as soon as it suspends
  RoutineState* prevInOwner = nullptr;
  RoutineState* nextInOwner = nullptr;
};

struct RoutineWait {
  RoutineState* state;
  std::uint32_t generation;
  std::coroutine_handle<> handle;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);

  // Called by the awaitables.
  void WaitNextFrame(RoutineWait wait);
  void WaitNextFixedStep(RoutineWait wait);
  void WaitGameTime(RoutineWait wait, float seconds);
  void WaitRealTime(RoutineWait wait, float seconds);
  void WaitUntil(RoutineWait wait, std::function<bool()> predicate);

  // Engine phases. A wait never ends in the frame (or fixed step) in which it began: one begun
  // in a frame's OnFrame or input handling resumes in the next frame's routine phase, one begun
  // in a fixed step at the next fixed step. Begun between frames, it resumes in the next frame.
  void BeginFrame() { ++framesBegun_; }
  void ResumeAfterFixedStep();
  void ResumeFramePhase();

  std::size_t RunningCount() const { return running_; }

 private:
  // A wait with the count of frames begun when it began: due only once a later frame began.
  struct FrameWait {
    RoutineWait wait;
    std::uint64_t begun;
  };
  // A fixed-step wait with the first fixed step it may resume in.
  struct StepWait {
    RoutineWait wait;
    std::int64_t firstStep;
  };
  struct Timer {
    double wake;
    RoutineWait wait;
    std::uint64_t begun;
  };
  // Unsorted, scanned once a frame: cheaper than a heap for routines that wake every few
  // frames, and due routines resume in the order they started waiting.
  struct TimerList {
    std::vector<Timer> timers;
    double earliest = 0.0;
  };
  struct Condition {
    RoutineWait wait;
    std::uint64_t begun;
    std::function<bool()> predicate;
  };

  static constexpr std::size_t kFirstChunk = 64;
  RoutineState* Allocate();
  void Resume(const RoutineWait& wait);
  void Finish(RoutineState* state);
  static bool Stale(const RoutineWait& wait) {
    return !wait.state->inUse || wait.state->generation != wait.generation;
  }
  bool BegunInThisFrame(std::uint64_t begun) const { return begun == framesBegun_; }
  void PushTimer(TimerList& list, double wake, RoutineWait wait);
  void ResumeTimers(TimerList& list, double now);

  const Time& time_;
  // States in chunks that double as play needs more at once, so that their addresses stay put
  // and a level that keeps thousands of routines going (a slow on every creep) makes a handful
  // of chunks, not one small block per few states.
  std::vector<std::unique_ptr<RoutineState[]>> chunks_;
  std::size_t lastChunkSize_ = 0;
  std::size_t usedInLastChunk_ = 0;
  std::vector<RoutineState*> free_;
  std::size_t running_ = 0;

  std::uint64_t framesBegun_ = 0;
  std::vector<FrameWait> nextFrame_, nextFrameScratch_;
  std::vector<StepWait> nextFixed_, nextFixedScratch_;
  TimerList gameTimers_, realTimers_;
  std::vector<RoutineWait> due_;
  std::vector<Condition> conditions_, conditionsScratch_;
};

}  // namespace vessar::platform
