#pragma once
// Which engine a class-wide operation acts on: the one bound to the calling thread.
//
// An engine binds itself while it loads a scene, steps a frame (the front end's draw runs inside
// it), runs `RunFor`, instantiates, activates or destroys objects and tears down; it also binds
// itself to the thread that constructs it for its whole life, so a test or a front end may call
// class-wide operations between frames. A binding restores the one before it when it ends, so
// engines nested or alternating on one thread each see their own. A binding is never visible on
// another thread: two engines on two threads never reach each other.
#include <source_location>

namespace vessar::platform {

class Engine;

class EngineBinding {
 public:
  explicit EngineBinding(Engine& engine) : previous_(bound_) { bound_ = &engine; }
  ~EngineBinding() { bound_ = previous_; }
  EngineBinding(const EngineBinding&) = delete;
  EngineBinding& operator=(const EngineBinding&) = delete;

  // The engine bound to this thread, or null.
  static Engine* Bound() { return bound_; }

  // The bound engine; with none, warns once per operation and thread (these calls sit on hot
  // paths) and gives null. `where` names the class-wide operation: a caller passes its own
  // location by default, so the warning names the function that found no engine.
  static Engine* Require(std::source_location where = std::source_location::current()) {
    if (bound_) return bound_;
    WarnUnbound(where.function_name());
    return nullptr;
  }
  // An engine's binding for its life on the thread that constructs it (and must destroy it).
  // Lives end in any order: an ending engine that is bound hands the thread to the newest engine
  // still alive there.
  static void BeginLife(Engine& engine);
  static void EndLife(Engine& engine);

  // Logs "<operation>: no engine is running on this thread" the first time this thread asks
  // for `operation` (by the address of its name) and finds none.
  static void WarnUnbound(const char* operation);

 private:
  // One per thread: this is what keeps engines on different threads apart.
  static inline constinit thread_local Engine* bound_ = nullptr;
  Engine* previous_;
};

}  // namespace vessar::platform
