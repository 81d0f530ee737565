#include "platform/RoutineScheduler.h"

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

RoutineScheduler::~RoutineScheduler() {
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    const std::size_t used = c + 1 == chunks_.size() ? usedInLastChunk_ : (kFirstChunk << c);
    for (std::size_t i = 0; i < used; ++i) {
      RoutineState& s = chunks_[c][i];
      if (s.inUse && s.root) s.root.destroy();
    }
  }
}

RoutineState* RoutineScheduler::Allocate() {
  if (free_.empty()) {
    if (usedInLastChunk_ == lastChunkSize_) {
      lastChunkSize_ = chunks_.empty() ? kFirstChunk : lastChunkSize_ * 2;
      chunks_.push_back(std::make_unique<RoutineState[]>(lastChunkSize_));
      usedInLastChunk_ = 0;
    }
    return &chunks_.back()[usedInLastChunk_++];
  }
  RoutineState* s = free_.back();
  free_.pop_back();
  return s;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object().activeInTree()) {
    Log::Warning(fmt::format("Routine couldn't be started because the object '{}' is inactive",
                             owner.object().name));
    h.destroy();
    return {};
  }
  RoutineState* s = Allocate();
  s->root = h;
  s->owner = &owner;
  s->scheduler = this;
  s->inUse = true;
  s->running = false;
  s->stopRequested = false;
  s->prevInOwner = nullptr;
  s->nextInOwner = owner.routines_;
  if (owner.routines_) owner.routines_->prevInOwner = s;
  owner.routines_ = s;
  h.promise().state = s;
  ++running_;

  const RoutineHandle handle{s, s->generation};
  // Runs at once up to its first wait.
  Resume({s, s->generation, h});
  return handle;
}

void RoutineScheduler::Resume(const RoutineWait& wait) {
  if (Stale(wait)) return;
  RoutineState* s = wait.state;
  s->running = true;
  wait.handle.resume();
  s->running = false;
  if (s->stopRequested || s->root.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState* s) {
  if (Component* owner = s->owner) {
    if (s->prevInOwner) {
      s->prevInOwner->nextInOwner = s->nextInOwner;
    } else {
      owner->routines_ = s->nextInOwner;
    }
    if (s->nextInOwner) s->nextInOwner->prevInOwner = s->prevInOwner;
  }
  Routine::Handle root = s->root;
  s->root = {};
  s->owner = nullptr;
  s->prevInOwner = s->nextInOwner = nullptr;
  s->inUse = false;
  ++s->generation;
  --running_;
  free_.push_back(s);
  // Destroyed last: destructors in the frame may start or stop other routines.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  RoutineState* s = handle.state;
  if (!s || !s->inUse || s->generation != handle.generation) return;
  if (s->running) {
    s->stopRequested = true;
  } else {
    Finish(s);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  RoutineState* s = owner.routines_;
  while (s) {
    RoutineState* next = s->nextInOwner;
    if (s->running) {
      s->stopRequested = true;
    } else {
      Finish(s);
    }
    s = next;
  }
}

void RoutineScheduler::WaitNextFrame(RoutineWait wait) { nextFrame_.push_back({wait, framesBegun_}); }

void RoutineScheduler::WaitNextFixedStep(RoutineWait wait) {
  // Inside a fixed step the count still names the running step.
  const std::int64_t step = time_.fixedStepCount + (time_.inFixedStep ? 1 : 0);
  nextFixed_.push_back({wait, step});
}

void RoutineScheduler::PushTimer(TimerList& list, double wake, RoutineWait wait) {
  if (list.timers.empty() || wake < list.earliest) list.earliest = wake;
  list.timers.push_back({wake, wait, framesBegun_});
}

void RoutineScheduler::WaitGameTime(RoutineWait wait, float seconds) {
  if (!(seconds > 0.0f)) {  // also NaN
    WaitNextFrame(wait);
    return;
  }
  PushTimer(gameTimers_, time_.time + seconds, wait);
}

void RoutineScheduler::WaitRealTime(RoutineWait wait, float seconds) {
  if (!(seconds > 0.0f)) {
    WaitNextFrame(wait);
    return;
  }
  PushTimer(realTimers_, time_.realTime + seconds, wait);
}

void RoutineScheduler::WaitUntil(RoutineWait wait, std::function<bool()> predicate) {
  conditions_.push_back({wait, framesBegun_, std::move(predicate)});
}

void RoutineScheduler::ResumeAfterFixedStep() {
  // Waits begun in this step (in OnFixedStep or a trigger contact) are kept for the next one,
  // ahead of those that wait again from here.
  nextFixedScratch_.swap(nextFixed_);
  const std::int64_t step = time_.fixedStepCount;
  for (const StepWait& w : nextFixedScratch_)
    if (w.firstStep > step) nextFixed_.push_back(w);
  for (const StepWait& w : nextFixedScratch_)
    if (w.firstStep <= step) Resume(w.wait);
  nextFixedScratch_.clear();
}

void RoutineScheduler::ResumeTimers(TimerList& list, double now) {
  if (list.timers.empty() || list.earliest > now) return;
  // Take out what is due, keeping the rest in order; resumed routines that wait again are
  // added afresh and are not due before a later frame.
  due_.clear();
  std::size_t kept = 0;
  double earliest = 0.0;
  for (const Timer& t : list.timers) {
    if (t.wake <= now && !BegunInThisFrame(t.begun)) {
      due_.push_back(t.wait);
    } else {
      if (kept == 0 || t.wake < earliest) earliest = t.wake;
      list.timers[kept++] = t;
    }
  }
  list.timers.resize(kept);
  list.earliest = earliest;
  for (const RoutineWait& w : due_) Resume(w);
}

void RoutineScheduler::ResumeFramePhase() {
  // Waits begun earlier in this frame stay for the next, ahead of those that wait again here.
  nextFrameScratch_.swap(nextFrame_);
  for (const FrameWait& w : nextFrameScratch_)
    if (BegunInThisFrame(w.begun)) nextFrame_.push_back(w);
  for (const FrameWait& w : nextFrameScratch_)
    if (!BegunInThisFrame(w.begun)) Resume(w.wait);
  nextFrameScratch_.clear();

  ResumeTimers(gameTimers_, time_.time);
  ResumeTimers(realTimers_, time_.realTime);

  // A condition is first asked in the frame after its wait began, so a loop of "next frame,
  // then a condition that holds" runs once a frame.
  conditionsScratch_.swap(conditions_);
  for (Condition& c : conditionsScratch_) {
    if (Stale(c.wait)) continue;
    if (!BegunInThisFrame(c.begun) && c.predicate()) {
      Resume(c.wait);
    } else {
      conditions_.push_back(std::move(c));
    }
  }
  conditionsScratch_.clear();
}

}  // namespace vessar::platform
