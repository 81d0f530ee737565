#pragma once
// A manager's class-wide instance, one per engine: registering puts the manager into its own
// engine's game context (core/GameContext.h) under its type, so two engines on two threads each
// have their own. A class-wide operation of the manager reaches the instance of the engine bound
// to its thread:
//
//   static BuildManager* Instance(std::source_location where = std::source_location::current()) {
//     return ManagerInstance::Get<BuildManager>(where);
//   }
//   float BuildManager::GetGridSize() {
//     if (BuildManager* m = Instance()) return m->gridSize;
//     return 1.0f;  // the neutral value: no manager, or no engine on this thread (warned once)
//   }
//
// The instance is forgotten when its manager unregisters (OnDestroy) and with the context when
// the engine ends, so a second level, test or benchmark iteration starts without one.
#include <source_location>

#include "core/GameContext.h"
#include "platform/Component.h"

namespace vessar {

class ManagerInstance {
 public:
  enum class SameEngine {
    Replace,    // the manager registered last is the instance
    KeepFirst,  // a second manager of the same engine stays unregistered
  };

  // Registers `manager` as the instance of T in its own engine's context. Whether it is the
  // instance now.
  template <class T>
  static bool Register(T& manager, SameEngine same = SameEngine::Replace) {
    GameContext& context = GameContext::Of(manager.engine());
    T* current = context.Instance<T>();
    if (current == &manager) return true;
    if (current && same == SameEngine::KeepFirst) return false;
    context.SetInstance<T>(&manager);
    return true;
  }
  // Clears the instance of T when it is `manager`.
  template <class T>
  static void Unregister(T& manager) {
    GameContext& context = GameContext::Of(manager.engine());
    if (context.Instance<T>() == &manager) context.SetInstance<T>(nullptr);
  }
  // The instance of T of the engine bound to this thread: null when none is registered, and null
  // with a warning (once per operation and thread) when no engine is bound.
  template <class T>
  static T* Get(std::source_location where = std::source_location::current()) {
    GameContext* context = GameContext::Bound(where);
    return context ? context->Instance<T>() : nullptr;
  }
};

}  // namespace vessar
