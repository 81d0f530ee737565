#pragma once
// A manager's class-wide `instance`, bound to the engine that runs the manager: registering
// records that engine and asks it to clear the instance when it ends, so a second level, test or
// benchmark iteration starts without one. A manager whose instance belongs to another engine
// that is still running is refused with an error instead of mixing two levels.
#include <functional>

#include "platform/Component.h"

namespace vessar {

class ManagerInstance {
 public:
  enum class SameEngine {
    Replace,    // the manager registered last is the instance
    KeepFirst,  // a second manager of the same engine stays unregistered
  };

  // Whether `manager` is the instance now.
  template <class T>
  static bool Register(T*& instance, T& manager, SameEngine same = SameEngine::Replace) {
    if (instance == &manager) return true;
    if (!Claim(&instance, instance != nullptr, manager, same, [&instance] { instance = nullptr; })) return false;
    instance = &manager;
    return true;
  }
  // Clears the instance when it is `manager`.
  template <class T>
  static void Unregister(T*& instance, T& manager) {
    if (instance != &manager) return;
    instance = nullptr;
    Release(&instance);
  }

 private:
  static bool Claim(const void* slot, bool occupied, platform::Component& manager, SameEngine same,
                    std::function<void()> clear);
  static void Release(const void* slot);
};

}  // namespace vessar
