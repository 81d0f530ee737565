#pragma once
// The hub: the game-logic components announce what happened on its events, and the interface,
// audio and effects react. It also holds the fixed physics layers, the four item databases and
// the unit-in-range query and touch helpers by finger id.
//
// Events and databases are the game context's (core/GameContext.h), one set per engine: each
// operation acts on the engine bound to the calling thread. Without one, an event is a fresh
// empty one (a subscription to it is dropped at once), a list is empty, and the call warns once
// per operation and thread. Components listen with Component::Listen, which ends at their
// deactivation, so handlers of an unloaded scene do not stay on the events.
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/GameEvents.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class Unit;
class UnitCreep;
class UnitTower;
class Ability;
class Perk;

class Vessar {
 public:
  Vessar() = delete;

  // The events of the engine bound to this thread; with none, a fresh empty set (warned).
  static GameEvents& Events(std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<GameContext>(where).events;
  }

  // --- Events, in declaration order, each with its publish operation ---
  static platform::Event<GameMessageHandler>& onGameMessageE(std::source_location where = std::source_location::current()) {
    return Events(where).onGameMessageE;
  }
  static void OnGameMessage(const std::string& msg) { onGameMessageE().Publish(msg); }
  static platform::Event<LifeHandler>& onLifeE(std::source_location where = std::source_location::current()) {
    return Events(where).onLifeE;
  }
  static void OnLife(int value) { onLifeE().Publish(value); }
  static platform::Event<FastForwardHandler>& onFastForwardE(std::source_location where = std::source_location::current()) {
    return Events(where).onFastForwardE;
  }
  static void OnFastForward(bool on) { onFastForwardE().Publish(on); }
  static platform::Event<GameOverHandler>& onGameOverE(std::source_location where = std::source_location::current()) {
    return Events(where).onGameOverE;
  }
  static void OnGameOver(bool playerWon) { onGameOverE().Publish(playerWon); }
  static platform::Event<NewWaveHandler>& onNewWaveE(std::source_location where = std::source_location::current()) {
    return Events(where).onNewWaveE;
  }
  static void OnNewWave(int waveID) { onNewWaveE().Publish(waveID); }
  static platform::Event<WaveClearedHandler>& onWaveClearedE(std::source_location where = std::source_location::current()) {
    return Events(where).onWaveClearedE;
  }
  static void OnWaveCleared(int waveID) { onWaveClearedE().Publish(waveID); }
  static platform::Event<EnableSpawnHandler>& onEnableSpawnE(std::source_location where = std::source_location::current()) {
    return Events(where).onEnableSpawnE;
  }
  static void OnEnableSpawn() { onEnableSpawnE().Publish(); }
  static platform::Event<SpawnTimerHandler>& onSpawnTimerE(std::source_location where = std::source_location::current()) {
    return Events(where).onSpawnTimerE;
  }
  static void OnSpawnTimer(float time) { onSpawnTimerE().Publish(time); }
  static platform::Event<ResourceHandler>& onResourceE(std::source_location where = std::source_location::current()) {
    return Events(where).onResourceE;
  }
  static void OnResource(const std::vector<int>& changes) { onResourceE().Publish(changes); }
  static platform::Event<DragNDropHandler>& onDragNDropE(std::source_location where = std::source_location::current()) {
    return Events(where).onDragNDropE;
  }
  static void OnDragNDrop(bool flag) { onDragNDropE().Publish(flag); }
  static platform::Event<NewBuildableTowerHandler>& onNewBuildableTowerE(std::source_location where = std::source_location::current()) {
    return Events(where).onNewBuildableTowerE;
  }
  static void OnNewBuildableTower(UnitTower* tower) { onNewBuildableTowerE().Publish(tower); }
  static platform::Event<NewUnitHandler>& onNewUnitE(std::source_location where = std::source_location::current()) {
    return Events(where).onNewUnitE;
  }
  static void OnNewUnit(Unit* unit) { onNewUnitE().Publish(unit); }
  static platform::Event<UnitDamagedHandler>& onUnitDamagedE(std::source_location where = std::source_location::current()) {
    return Events(where).onUnitDamagedE;
  }
  static void OnUnitDamaged(Unit* unit) { onUnitDamagedE().Publish(unit); }
  static platform::Event<CreepDestroyedHandler>& onCreepDestroyedE(std::source_location where = std::source_location::current()) {
    return Events(where).onCreepDestroyedE;
  }
  static void OnUnitCreepDestroyed(UnitCreep* creep) { onCreepDestroyedE().Publish(creep); }
  static platform::Event<CreepDestinationHandler>& onCreepDestinationE(std::source_location where = std::source_location::current()) {
    return Events(where).onCreepDestinationE;
  }
  static void OnCreepDestination(UnitCreep* creep) { onCreepDestinationE().Publish(creep); }
  static platform::Event<TowerConstructingHandler>& onTowerConstructingE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerConstructingE;
  }
  static void OnTowerConstructing(UnitTower* tower) { onTowerConstructingE().Publish(tower); }
  static platform::Event<TowerConstructedHandler>& onTowerConstructedE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerConstructedE;
  }
  static void OnTowerConstructed(UnitTower* tower) { onTowerConstructedE().Publish(tower); }
  static platform::Event<TowerUpgradingHandler>& onTowerUpgradingE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerUpgradingE;
  }
  static void OnTowerUpgrading(UnitTower* tower) { onTowerUpgradingE().Publish(tower); }
  static platform::Event<TowerUpgradedHandler>& onTowerUpgradedE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerUpgradedE;
  }
  static void OnTowerUpgraded(UnitTower* tower) { onTowerUpgradedE().Publish(tower); }
  static platform::Event<TowerSoldHandler>& onTowerSoldE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerSoldE;
  }
  static void OnTowerSold(UnitTower* tower) { onTowerSoldE().Publish(tower); }
  static platform::Event<TowerDestroyedHandler>& onTowerDestroyedE(std::source_location where = std::source_location::current()) {
    return Events(where).onTowerDestroyedE;
  }
  static void OnUnitTowerDestroyed(UnitTower* tower) { onTowerDestroyedE().Publish(tower); }
  static platform::Event<NewAbilityHandler>& onNewAbilityE(std::source_location where = std::source_location::current()) {
    return Events(where).onNewAbilityE;
  }
  static void OnNewAbility(Ability* ability) { onNewAbilityE().Publish(ability); }
  static platform::Event<AbilityActivatedHandler>& onAbilityActivatedE(std::source_location where = std::source_location::current()) {
    return Events(where).onAbilityActivatedE;
  }
  static void OnAbilityActivated(Ability* ability) { onAbilityActivatedE().Publish(ability); }
  static platform::Event<AbilityTargetSelectModeHandler>& onAbilitySelectingTargetE(std::source_location where = std::source_location::current()) {
    return Events(where).onAbilitySelectingTargetE;
  }
  static void OnAbilityTargetSelectModeE(bool flag) { onAbilitySelectingTargetE().Publish(flag); }
  static platform::Event<AbilityReadyHandler>& onAbilityReadyE(std::source_location where = std::source_location::current()) {
    return Events(where).onAbilityReadyE;
  }
  static void OnAbilityReady(Ability* ability) { onAbilityReadyE().Publish(ability); }
  static platform::Event<EnergyFullHandler>& onEnergyFullE(std::source_location where = std::source_location::current()) {
    return Events(where).onEnergyFullE;
  }
  static void OnEnergyFull() { onEnergyFullE().Publish(); }
  static platform::Event<FPSModeHandler>& onFPSModeE(std::source_location where = std::source_location::current()) {
    return Events(where).onFPSModeE;
  }
  static void OnFPSMode(bool flag) { onFPSModeE().Publish(flag); }
  static platform::Event<FPSShootHandler>& onFPSShootE(std::source_location where = std::source_location::current()) {
    return Events(where).onFPSShootE;
  }
  static void OnFPSShoot() { onFPSShootE().Publish(); }
  static platform::Event<FPSReloadHandler>& onFPSReloadE(std::source_location where = std::source_location::current()) {
    return Events(where).onFPSReloadE;
  }
  static void OnFPSReload(bool flag) { onFPSReloadE().Publish(flag); }
  static platform::Event<FPSSwitchWeaponHandler>& onFPSSwitchWeaponE(std::source_location where = std::source_location::current()) {
    return Events(where).onFPSSwitchWeaponE;
  }
  static void OnFPSSwitchWeapon() { onFPSSwitchWeaponE().Publish(); }
  static platform::Event<OnFPSSwitchCamHandler>& onFPSSwitchCameraE(std::source_location where = std::source_location::current()) {
    return Events(where).onFPSSwitchCameraE;
  }
  static void OnFPSSwitchCamera() { onFPSSwitchCameraE().Publish(); }
  static platform::Event<PerkPurchasedHandler>& onPerkPurchasedE(std::source_location where = std::source_location::current()) {
    return Events(where).onPerkPurchasedE;
  }
  static void OnPerkPurchased(Perk* perk) { onPerkPurchasedE().Publish(perk); }
  static platform::Event<PerkPointHandler>& onPerkPointE(std::source_location where = std::source_location::current()) {
    return Events(where).onPerkPointE;
  }
  static void OnPerkPoint() { onPerkPointE().Publish(); }

  // --- Fixed physics layers; the level assets are built against them ---
  static constexpr int GetLayerCreep() { return 31; }
  static constexpr int GetLayerCreepF() { return 30; }
  static constexpr int GetLayerTower() { return 29; }
  static constexpr int GetLayerShootObject() { return 28; }
  static constexpr int GetLayerPlatform() { return 27; }
  static constexpr int GetLayerTerrain() { return 26; }
  static constexpr int GetLayerUI() { return 5; }

  // --- Databases, loaded once per engine into its game context ---
  // One database's own list (the asset's, shared), loaded by the database of the records' folder
  // (TowerDB::Load, FPSWeaponDB::Load); the composition root hands them to InitDB.
  using DBListLoader = const std::vector<platform::Ref<platform::SceneObject>>& (*)();
  // Loads towers, abilities, perks and first-person weapons in that order; later calls in the
  // same engine do nothing. The lists go with the engine, whose templates they hold.
  static void InitDB(DBListLoader loadTowers, DBListLoader loadFpsWeapons);
  // Forgets the loaded lists so that the next InitDB loads again.
  static void ResetDB();

  // Shallow copies: the caller may add and remove without touching the hub's lists.
  static std::vector<platform::Ref<platform::SceneObject>> GetTowerDBList();
  static std::vector<Ability*> GetAbilityDBList();
  static std::vector<Perk*> GetPerkDBList();
  static std::vector<platform::Ref<platform::SceneObject>> GetFpsWeaponDBList();

  // The first entry with that id, or null: TowerDB::GetDBTower and FPSWeaponDB::GetDBFpsWeapon,
  // beside the records they read.
  // Templates so that the hub needs neither record header; the body is compiled where the
  // caller has the record type.
  template <class A = Ability>
  static A* GetDBAbility(int prefabID, std::source_location where = std::source_location::current()) {
    GameContext* context = GameContext::Bound(where);
    if (!context) return nullptr;
    for (Ability* entry : context->abilityDBList)
      if (A* ability = static_cast<A*>(entry); ability && ability->ID == prefabID) return ability;
    return nullptr;
  }
  template <class P = Perk>
  static P* GetDBPerk(int prefabID, std::source_location where = std::source_location::current()) {
    GameContext* context = GameContext::Bound(where);
    if (!context) return nullptr;
    for (Perk* entry : context->perkDBList)
      if (P* perk = static_cast<P*>(entry); perk && perk->ID == prefabID) return perk;
    return nullptr;
  }

  // --- Units in range ---
  // Units whose position lies within `range` of `pos` (and beyond
  // `minRange` when it is above 0), found through their colliders on the layers of `mask`;
  // destroyed units are left out. A unit with several colliders may appear more than once.
  static std::vector<Unit*> GetUnitInRange(const platform::Vec3& pos, float range, std::uint32_t mask);
  static std::vector<Unit*> GetUnitInRange(const platform::Vec3& pos, float range, float minRange,
                                           std::uint32_t mask);
  // The same into `out` (cleared first), for callers that keep one list and scan often.
  static void GetUnitInRange(const platform::Vec3& pos, float range, float minRange, std::uint32_t mask,
                             std::vector<Unit*>& out);
  // (Defined in units/UnitInRange.cpp, beside the unit it reads: the hub sits below the units.)

  // --- Touches by finger id ---
  // (x, y, 0) of the finger's current touch; (0, -50, 0) when that finger is not down.
  static platform::Vec3 GetTouchPosition(int pointerID);
  static bool IsTouchStarting(int pointerID);
  // A cancelled touch does not count as ending.
  static bool IsTouchEnding(int pointerID);
};

}  // namespace vessar
