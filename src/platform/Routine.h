#pragma once
// Timed routines: C++20 coroutines started by a component and owned by its scene object.
//
//   Routine Spinner::SpinRoutine() {
//     while (true) { transform().Rotate(...); co_await Seconds(0.1f); }
//   }
//   StartRoutine(SpinRoutine());
//
// A routine runs at once up to its first wait. A wait never ends in the frame it began in: begun
// in OnFrame, input handling or the routine phase, the earliest it resumes is the next frame's
// routine phase (between frames: the coming frame's); NextFixedStep begun in a fixed step resumes
// at the next step. So the press that started a routine is never seen by it again after a wait.
// Deactivating or destroying the owner's object ends all its routines (their frames are
// destroyed, running destructors). Awaiting another Routine runs it nested and resumes when it
// ends.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace vessar::platform {

class Engine;
class Component;
struct RoutineState;

// Size-class free lists for coroutine frames, so steady play does not touch the heap.
class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size);
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { FramePool::Free(p, size); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine so that it can be stopped; stale once the routine ends.
struct RoutineHandle {
  RoutineState* state = nullptr;
  std::uint32_t generation = 0;
  bool IsRunning() const;
};

// Waits for `seconds` of game time; 0 or less (or NaN) resumes at the next frame.
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits for `seconds` of real time, unaffected by the time scale; 0 or less: next frame.
struct RealSeconds {
  explicit RealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the first frame in which the predicate holds, checked from the
// next frame on (so a predicate that holds already still costs one frame).
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace vessar::platform
