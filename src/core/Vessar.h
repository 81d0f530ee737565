#pragma once
// The process-wide hub: the game-logic components announce what happened on its events, and
// the interface, audio and effects react. It also holds the fixed physics layers, the four
// shared item databases and touch helpers by finger id. The unit-in-range query is the units'
// own (Unit::GetUnitInRange).
//
// Components listen with Component::Listen, which ends at their deactivation, so handlers of an
// unloaded scene do not stay in these process-wide lists.
#include <cstdint>
#include <string>
#include <vector>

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

  // --- Events, in declaration order, each with its publish operation ---
  static inline platform::Event<GameMessageHandler> onGameMessageE;
  static void OnGameMessage(const std::string& msg) { onGameMessageE.Publish(msg); }
  static inline platform::Event<LifeHandler> onLifeE;
  static void OnLife(int value) { onLifeE.Publish(value); }
  static inline platform::Event<FastForwardHandler> onFastForwardE;
  static void OnFastForward(bool on) { onFastForwardE.Publish(on); }
  static inline platform::Event<GameOverHandler> onGameOverE;
  static void OnGameOver(bool playerWon) { onGameOverE.Publish(playerWon); }
  static inline platform::Event<NewWaveHandler> onNewWaveE;
  static void OnNewWave(int waveID) { onNewWaveE.Publish(waveID); }
  static inline platform::Event<WaveClearedHandler> onWaveClearedE;
  static void OnWaveCleared(int waveID) { onWaveClearedE.Publish(waveID); }
  static inline platform::Event<EnableSpawnHandler> onEnableSpawnE;
  static void OnEnableSpawn() { onEnableSpawnE.Publish(); }
  static inline platform::Event<SpawnTimerHandler> onSpawnTimerE;
  static void OnSpawnTimer(float time) { onSpawnTimerE.Publish(time); }
  static inline platform::Event<ResourceHandler> onResourceE;
  static void OnResource(const std::vector<int>& changes) { onResourceE.Publish(changes); }
  static inline platform::Event<DragNDropHandler> onDragNDropE;
  static void OnDragNDrop(bool flag) { onDragNDropE.Publish(flag); }
  static inline platform::Event<NewBuildableTowerHandler> onNewBuildableTowerE;
  static void OnNewBuildableTower(UnitTower* tower) { onNewBuildableTowerE.Publish(tower); }
  static inline platform::Event<NewUnitHandler> onNewUnitE;
  static void OnNewUnit(Unit* unit) { onNewUnitE.Publish(unit); }
  static inline platform::Event<UnitDamagedHandler> onUnitDamagedE;
  static void OnUnitDamaged(Unit* unit) { onUnitDamagedE.Publish(unit); }
  static inline platform::Event<CreepDestroyedHandler> onCreepDestroyedE;
  static void OnUnitCreepDestroyed(UnitCreep* creep) { onCreepDestroyedE.Publish(creep); }
  static inline platform::Event<CreepDestinationHandler> onCreepDestinationE;
  static void OnCreepDestination(UnitCreep* creep) { onCreepDestinationE.Publish(creep); }
  static inline platform::Event<TowerConstructingHandler> onTowerConstructingE;
  static void OnTowerConstructing(UnitTower* tower) { onTowerConstructingE.Publish(tower); }
  static inline platform::Event<TowerConstructedHandler> onTowerConstructedE;
  static void OnTowerConstructed(UnitTower* tower) { onTowerConstructedE.Publish(tower); }
  static inline platform::Event<TowerUpgradingHandler> onTowerUpgradingE;
  static void OnTowerUpgrading(UnitTower* tower) { onTowerUpgradingE.Publish(tower); }
  static inline platform::Event<TowerUpgradedHandler> onTowerUpgradedE;
  static void OnTowerUpgraded(UnitTower* tower) { onTowerUpgradedE.Publish(tower); }
  static inline platform::Event<TowerSoldHandler> onTowerSoldE;
  static void OnTowerSold(UnitTower* tower) { onTowerSoldE.Publish(tower); }
  static inline platform::Event<TowerDestroyedHandler> onTowerDestroyedE;
  static void OnUnitTowerDestroyed(UnitTower* tower) { onTowerDestroyedE.Publish(tower); }
  static inline platform::Event<NewAbilityHandler> onNewAbilityE;
  static void OnNewAbility(Ability* ability) { onNewAbilityE.Publish(ability); }
  static inline platform::Event<AbilityActivatedHandler> onAbilityActivatedE;
  static void OnAbilityActivated(Ability* ability) { onAbilityActivatedE.Publish(ability); }
  static inline platform::Event<AbilityTargetSelectModeHandler> onAbilitySelectingTargetE;
  static void OnAbilityTargetSelectModeE(bool flag) { onAbilitySelectingTargetE.Publish(flag); }
  static inline platform::Event<AbilityReadyHandler> onAbilityReadyE;
  static void OnAbilityReady(Ability* ability) { onAbilityReadyE.Publish(ability); }
  static inline platform::Event<EnergyFullHandler> onEnergyFullE;
  static void OnEnergyFull() { onEnergyFullE.Publish(); }
  static inline platform::Event<FPSModeHandler> onFPSModeE;
  static void OnFPSMode(bool flag) { onFPSModeE.Publish(flag); }
  static inline platform::Event<FPSShootHandler> onFPSShootE;
  static void OnFPSShoot() { onFPSShootE.Publish(); }
  static inline platform::Event<FPSReloadHandler> onFPSReloadE;
  static void OnFPSReload(bool flag) { onFPSReloadE.Publish(flag); }
  static inline platform::Event<FPSSwitchWeaponHandler> onFPSSwitchWeaponE;
  static void OnFPSSwitchWeapon() { onFPSSwitchWeaponE.Publish(); }
  static inline platform::Event<OnFPSSwitchCamHandler> onFPSSwitchCameraE;
  static void OnFPSSwitchCamera() { onFPSSwitchCameraE.Publish(); }
  static inline platform::Event<PerkPurchasedHandler> onPerkPurchasedE;
  static void OnPerkPurchased(Perk* perk) { onPerkPurchasedE.Publish(perk); }
  static inline platform::Event<PerkPointHandler> onPerkPointE;
  static void OnPerkPoint() { onPerkPointE.Publish(); }

  // --- Fixed physics layers; the level assets are built against them ---
  static constexpr int GetLayerCreep() { return 31; }
  static constexpr int GetLayerCreepF() { return 30; }
  static constexpr int GetLayerTower() { return 29; }
  static constexpr int GetLayerShootObject() { return 28; }
  static constexpr int GetLayerPlatform() { return 27; }
  static constexpr int GetLayerTerrain() { return 26; }
  static constexpr int GetLayerUI() { return 5; }

  // --- Databases, loaded once per run ---
  // The lists hold the databases' own entries; whoever changes an entry clones it first.
  static inline std::vector<platform::Ref<platform::SceneObject>> towerDBList;
  static inline std::vector<Ability*> abilityDBList;
  static inline std::vector<Perk*> perkDBList;
  static inline std::vector<platform::Ref<platform::SceneObject>> fpsWeaponDBList;
  static inline bool init = false;

  // One database's own list (the asset's, shared), loaded by the database of the records' folder
  // (TowerDB::Load, FPSWeaponDB::Load); the composition root hands them to InitDB.
  using DBListLoader = const std::vector<platform::Ref<platform::SceneObject>>& (*)();
  // The ability and perk databases' records (AbilityDB::Load, PerkDB::Load); none: no entries.
  using AbilityLoader = std::vector<Ability*> (*)();
  using PerkLoader = std::vector<Perk*> (*)();
  // Loads towers, abilities, perks and first-person weapons in that order; later calls do nothing
  // until the engine that loaded them ends: the templates belong to it, and its end forgets the
  // lists and every event's subscribers (ResetDB, ResetEvents).
  static void InitDB(DBListLoader loadTowers, DBListLoader loadFpsWeapons, AbilityLoader loadAbilities = nullptr,
                     PerkLoader loadPerks = nullptr);
  // Forgets the loaded lists so that the next InitDB loads again.
  static void ResetDB();
  // Drops every subscriber of the events above.
  static void ResetEvents();

  // Shallow copies: the caller may add and remove without touching the hub's lists.
  static std::vector<platform::Ref<platform::SceneObject>> GetTowerDBList() { return towerDBList; }
  static std::vector<Ability*> GetAbilityDBList() { return abilityDBList; }
  static std::vector<Perk*> GetPerkDBList() { return perkDBList; }
  static std::vector<platform::Ref<platform::SceneObject>> GetFpsWeaponDBList() { return fpsWeaponDBList; }

  // The first entry with that id, or null: TowerDB::GetDBTower and FPSWeaponDB::GetDBFpsWeapon,
  // beside the records they read.
  // Templates so that the hub needs neither record header; the body is compiled where the
  // caller has the record type.
  template <class A = Ability>
  static A* GetDBAbility(int prefabID) {
    for (A* ability : abilityDBList)
      if (ability && ability->ID == prefabID) return ability;
    return nullptr;
  }
  template <class P = Perk>
  static P* GetDBPerk(int prefabID) {
    for (P* perk : perkDBList)
      if (perk && perk->ID == prefabID) return perk;
    return nullptr;
  }

  // --- Touches by finger id ---
  // (x, y, 0) of the finger's current touch; (0, -50, 0) when that finger is not down.
  static platform::Vec3 GetTouchPosition(int pointerID);
  static bool IsTouchStarting(int pointerID);
  // A cancelled touch does not count as ending.
  static bool IsTouchEnding(int pointerID);
};

}  // namespace vessar
