#pragma once
// The game's state of one engine: the hub's events, the item databases, the damage table, the
// game speed, the registered instance of every manager, and scratch lists that queries reuse.
//
// The engine owns it (`engine.State<GameContext>()`, made on first use, destroyed with the
// engine after every object). A class-wide operation (`BuildManager::GetGridSize()`,
// `Vessar::onLifeE()`) reaches the context of the engine bound to the calling thread
// (platform/EngineBinding.h) through `GameContext::Bound()`; with no engine bound it gets null,
// warns once per operation and thread, and gives its neutral value. A component that has its
// engine at hand may use `GameContext::Of(engine())`.
//
// State of a folder above this one is not named here: a manager is registered by its type
// (`ctx.Instance<BuildManager>()`, see core/ManagerInstance.h), and any other state a folder keeps
// per engine is its own type in `engine.State<T>()`.
#include <cstddef>
#include <source_location>
#include <vector>

#include "core/GameEvents.h"
#include "core/VessarItem.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar::platform {
class Collider;
}

namespace vessar {

class GameContext {
 public:
  GameContext() = default;
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  static GameContext& Of(platform::Engine& engine) { return engine.State<GameContext>(); }
  // The context of the engine bound to this thread; null (warned once per operation and thread)
  // when none is. `where` defaults to the caller, which names the operation in the warning.
  static GameContext* Bound(std::source_location where = std::source_location::current()) {
    platform::Engine* engine = platform::EngineBinding::Require(where);
    return engine ? &engine->State<GameContext>() : nullptr;
  }

  // The registered instance of T, or null.
  template <class T>
  T* Instance() const {
    const auto slot = static_cast<std::size_t>(InstanceSlotOf<T>());
    return slot < instances_.size() ? static_cast<T*>(instances_[slot]) : nullptr;
  }
  template <class T>
  void SetInstance(T* instance) {
    const auto slot = static_cast<std::size_t>(InstanceSlotOf<T>());
    if (instances_.size() <= slot) instances_.resize(slot + 1, nullptr);
    instances_[slot] = instance;
  }

  GameEvents events;

  // The item databases, loaded once per engine (Vessar::InitDB). The lists hold the databases'
  // own entries; whoever changes an entry clones it first.
  std::vector<platform::Ref<platform::SceneObject>> towerDBList;
  std::vector<Ability*> abilityDBList;
  std::vector<Perk*> perkDBList;
  std::vector<platform::Ref<platform::SceneObject>> fpsWeaponDBList;
  bool databasesLoaded = false;

  // The damage table (core/DamageTable.h): factors of damage types against armour types.
  std::vector<ArmorType> armorTypeList;
  std::vector<DamageType> damageTypeList;

  // The player's speed (core/GameSpeed.h): whole logic frames per displayed frame.
  int gameSpeedMultiple = 1;

  // Scratch of the unit-in-range query (Vessar::GetUnitInRange), kept so that steady scanning
  // does not allocate.
  std::vector<platform::Collider*> rangeColliders;

 private:
  // Slots of the registry, one per type, numbered on first use by any engine.
  static int NextInstanceSlot();
  template <class T>
  static int InstanceSlotOf() {
    static const int slot = NextInstanceSlot();
    return slot;
  }

  std::vector<void*> instances_;  // by instance slot
};

}  // namespace vessar
