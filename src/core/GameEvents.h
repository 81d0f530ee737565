/*
 * Gives each announcement of the game its own typed channel. A handler alias fixes what an
 * announcement carries, and GameEvents holds one platform::Event for each alias, so the argument
 * list is set in one place. The payloads are small: a raw pointer to the object concerned, a flag,
 * a number or a list. A listener that needs more, such as a total, reads it from the component
 * that holds it.
 */
#pragma once
// The events of the hub (core/Vessar.h): what the game-logic components announce and the
// interface, audio and effects react to. One set per engine, in its game context.
#include <string>
#include <vector>

#include "platform/Event.h"

namespace vessar {

// Declarations are enough because the aliases use these types only through pointers and
// references, so listeners can include this header without the units, abilities or perks.
class Unit;
class UnitCreep;
class UnitTower;
class Ability;
class Perk;
struct TextOverlay;

using GameMessageHandler = void(const std::string& message);
using LifeHandler = void(int change);
using FastForwardHandler = void(bool on);
using GameOverHandler = void(bool playerWon);
using NewWaveHandler = void(int waveNumber);  // counted from 1
using WaveClearedHandler = void(int waveIndex);  // counted from 0
using EnableSpawnHandler = void();
using SpawnTimerHandler = void(float secondsToNextWave);
using ResourceHandler = void(const std::vector<int>& changes);
using DragNDropHandler = void(bool dragging);
using NewBuildableTowerHandler = void(UnitTower* tower);
using NewUnitHandler = void(Unit* unit);
using UnitDamagedHandler = void(Unit* unit);
using CreepDestroyedHandler = void(UnitCreep* creep);
using CreepDestinationHandler = void(UnitCreep* creep);
using TowerConstructingHandler = void(UnitTower* tower);
using TowerConstructedHandler = void(UnitTower* tower);
using TowerUpgradingHandler = void(UnitTower* tower);
using TowerUpgradedHandler = void(UnitTower* tower);
using TowerSoldHandler = void(UnitTower* tower);
using TowerDestroyedHandler = void(UnitTower* tower);
using NewAbilityHandler = void(Ability* ability);
using AbilityActivatedHandler = void(Ability* ability);
using AbilityTargetSelectModeHandler = void(bool selecting);
using AbilityReadyHandler = void(Ability* ability);
using EnergyFullHandler = void();
using FPSModeHandler = void(bool inFPSMode);
using FPSShootHandler = void();
using FPSReloadHandler = void(bool reloading);
using FPSSwitchWeaponHandler = void();
using OnFPSSwitchCamHandler = void();
using PerkPurchasedHandler = void(Perk* perk);
using PerkPointHandler = void();
using TextOverlayHandler = void(const TextOverlay& overlay);

struct GameEvents {
  platform::Event<GameMessageHandler> onGameMessageE;
  // Carries the change in life, not the life left; a listener that shows the total reads
  // GameControl::GetPlayerLife.
  platform::Event<LifeHandler> onLifeE;
  platform::Event<FastForwardHandler> onFastForwardE;
  platform::Event<GameOverHandler> onGameOverE;
  // The two wave events count differently: the third wave is number 3 here and index 2 in
  // onWaveClearedE.
  platform::Event<NewWaveHandler> onNewWaveE;
  platform::Event<WaveClearedHandler> onWaveClearedE;
  platform::Event<EnableSpawnHandler> onEnableSpawnE;
  platform::Event<SpawnTimerHandler> onSpawnTimerE;
  // The list comes by const reference, and ResourceManager builds its changes in a buffer it
  // reuses, so a listener that wants the amounts later needs its own copy.
  platform::Event<ResourceHandler> onResourceE;
  platform::Event<DragNDropHandler> onDragNDropE;
  platform::Event<NewBuildableTowerHandler> onNewBuildableTowerE;
  platform::Event<NewUnitHandler> onNewUnitE;
  platform::Event<UnitDamagedHandler> onUnitDamagedE;
  platform::Event<CreepDestroyedHandler> onCreepDestroyedE;
  platform::Event<CreepDestinationHandler> onCreepDestinationE;
  // The tower handler aliases all name the same function type, void(UnitTower*), so the compiler
  // accepts a handler attached to the wrong tower event.
  platform::Event<TowerConstructingHandler> onTowerConstructingE;
  platform::Event<TowerConstructedHandler> onTowerConstructedE;
  platform::Event<TowerUpgradingHandler> onTowerUpgradingE;
  platform::Event<TowerUpgradedHandler> onTowerUpgradedE;
  platform::Event<TowerSoldHandler> onTowerSoldE;
  platform::Event<TowerDestroyedHandler> onTowerDestroyedE;
  platform::Event<NewAbilityHandler> onNewAbilityE;
  platform::Event<AbilityActivatedHandler> onAbilityActivatedE;
  platform::Event<AbilityTargetSelectModeHandler> onAbilitySelectingTargetE;
  platform::Event<AbilityReadyHandler> onAbilityReadyE;
  platform::Event<EnergyFullHandler> onEnergyFullE;
  platform::Event<FPSModeHandler> onFPSModeE;
  platform::Event<FPSShootHandler> onFPSShootE;
  platform::Event<FPSReloadHandler> onFPSReloadE;
  platform::Event<FPSSwitchWeaponHandler> onFPSSwitchWeaponE;
  platform::Event<OnFPSSwitchCamHandler> onFPSSwitchCameraE;
  platform::Event<PerkPurchasedHandler> onPerkPurchasedE;
  platform::Event<PerkPointHandler> onPerkPointE;
  platform::Event<TextOverlayHandler> onTextOverlayE;  // core/TextOverlay.h
};

}  // namespace vessar
