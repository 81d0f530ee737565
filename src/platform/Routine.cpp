#include "platform/Routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "platform/Log.h"
#include "platform/RoutineScheduler.h"

namespace vessar::platform {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kLargestSlabBytes = 4 * 1024 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// The free lists of this thread: routines run with their engine on one thread, so two engines
// on two threads never share a list. The slabs go when the thread ends (its engines have ended
// by then); a frame freed after that is left alone.
struct ThreadFrames {
  std::array<FreeBlock*, kClasses> lists{};
  // Bytes carved so far per class: the next slab is as large as all before it (up to a cap),
  // so thousands of routines waiting at once take a handful of slabs.
  std::array<std::size_t, kClasses> carved{};
  std::vector<void*> slabs;
  ~ThreadFrames() {
    for (void* slab : slabs) ::operator delete(slab);
    ended = true;
  }
  static inline constinit thread_local bool ended = false;
};

ThreadFrames* Frames() {
  if (ThreadFrames::ended) [[unlikely]]
    return nullptr;
  thread_local ThreadFrames frames;
  return &frames;
}

// Rounds up to whole granules, counted from 0: 64 bytes give class 0, 65 give class 1, and 2048
// give 31, the last pooled class.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// Stamps the wait with the current generation; Finish raises it, so an entry still queued after
// the routine ended reads as stale.
RoutineWait WaitOf(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  return {s, s->generation, h};
}

}  // namespace

// Frames are carved from slabs so that routines started together sit together in memory, which
// keeps resuming thousands of them in a frame cache-friendly. Slabs are never returned.
void* FramePool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  ThreadFrames* frames = Frames();
  if (c >= kClasses || !frames) return ::operator new(size);
  FreeBlock*& head = frames->lists[c];
  if (!head) {
    const std::size_t block = (c + 1) * kGranule;
    const std::size_t bytes = std::clamp(frames->carved[c], kSlabBytes, kLargestSlabBytes);
    const std::size_t count = std::max<std::size_t>(1, bytes / block);
    frames->carved[c] += block * count;
    auto* slab = static_cast<char*>(::operator new(block * count));
    frames->slabs.push_back(slab);
    for (std::size_t i = count; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
      b->next = head;
      head = b;
    }
  }
  FreeBlock* b = head;
  head = b->next;
  return b;
}

void FramePool::Free(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  ThreadFrames* frames = Frames();
  if (!frames) return;  // the thread's slabs are gone, and the frame with them
  auto* block = static_cast<FreeBlock*>(p);
  block->next = frames->lists[c];
  frames->lists[c] = block;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("routine threw: {}", e.what()));
  } catch (...) {
    Log::Error("routine threw an unknown exception");
  }
  std::terminate();
}

// Without a parent, control returns to the scheduler's Resume, which finds the root done and
// destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto parent = h.promise().continuation) return parent;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  return handle_;
}

bool RoutineHandle::IsRunning() const {
  return state && state->inUse && state->generation == generation;
}

void Seconds::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  // With a stop pending nothing is queued; the routine suspends and Resume then finishes it.
  if (s->stopRequested) return;
  s->scheduler->WaitGameTime(WaitOf(h), seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  if (s->stopRequested) return;
  s->scheduler->WaitRealTime(WaitOf(h), seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  if (s->stopRequested) return;
  s->scheduler->WaitNextFrame(WaitOf(h));
}

void NextFixedStep::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  if (s->stopRequested) return;
  s->scheduler->WaitNextFixedStep(WaitOf(h));
}

void Until::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (s->stopRequested) return;
  s->scheduler->WaitUntil(WaitOf(h), std::move(predicate));
}

}  // namespace vessar::platform
