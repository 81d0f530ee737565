#include "core/ManagerInstance.h"

#include <unordered_map>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace vessar {
namespace {

// The engine each registered instance belongs to, by the address of its class-wide pointer.
// An entry goes when its instance is unregistered or its engine ends, so every engine named
// here is alive.
std::unordered_map<const void*, platform::Engine*>& Owners() {
  static std::unordered_map<const void*, platform::Engine*> owners;
  return owners;
}

}  // namespace

bool ManagerInstance::Claim(const void* slot, bool occupied, platform::Component& manager, SameEngine same,
                            std::function<void()> clear) {
  platform::Engine& engine = manager.engine();
  auto& owners = Owners();
  const auto owner = owners.find(slot);
  if (occupied && owner != owners.end()) {
    if (owner->second != &engine) {
      platform::Log::Error(fmt::format(
          "{} on '{}' is not registered: the {} of another engine that is still running is registered",
          manager.TypeName(), manager.object().name, manager.TypeName()));
      return false;
    }
    if (same == SameEngine::KeepFirst) return false;
  }
  owners[slot] = &engine;
  engine.AtTeardown(
      [slot, ending = &engine, clear = std::move(clear)] {
        auto& list = Owners();
        const auto entry = list.find(slot);
        if (entry == list.end() || entry->second != ending) return;
        list.erase(entry);
        clear();
      },
      slot);
  return true;
}

void ManagerInstance::Release(const void* slot) { Owners().erase(slot); }

}  // namespace vessar
