#pragma once
// A tower: the player's unit. Its kinds (turret, area, support, resource, mine, block), its
// construction, upgrade and sale with their timed construction routine, the price and refund
// arithmetic with the perk discounts, the area, resource and mine routines, the sample tower the
// build manager previews a type with, and the stats text of the tower view.
#include <source_location>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "units/Unit.h"

namespace vessar {

enum class TowerType { Turret = 0, AOE = 1, Support = 2, Resource = 3, Mine = 4, Block = 5 };
enum class TargetMode { Hybrid = 0, Air = 1, Ground = 2 };
enum class Construction { None = 0, Constructing = 1, Deconstructing = 2 };

class UnitTower : public Unit {
  VESSAR_COMPONENT(UnitTower)

 public:
  TowerType type = TowerType::Turret;
  TargetMode targetMode = TargetMode::Hybrid;
  bool disableInBuildManager = false;
  bool canBeSold = true;
  int FPSWeaponID = -1;
  std::vector<platform::Ref<platform::SceneObject>> nextLevelTowerList;
  platform::Ref<platform::SceneObject> prevLevelTower;  // authored back link
  std::vector<int> value;                               // run time: list prices invested
  bool hideWhenBuilding = false;
  platform::Ref<platform::SceneObject> buildingEffect;
  bool destroyBuildingEffect = true;
  float destroyBuildingDuration = 1.5f;
  platform::Ref<platform::SceneObject> builtEffect;
  bool destroyBuiltEffect = true;
  float destroyBuiltDuration = 1.5f;
  Construction construction = Construction::None;
  // The platform and grid node the tower stands on; set by the platform (none without one).
  platform::Ref<platform::SceneObject> occupiedPlatform;
  int occupiedNode = -1;
  float buildProgress = 0.0f;
  bool isSampleTower = false;
  platform::Ref<platform::SceneObject> srcTower;  // a sample tower's template
  int level = 1;

  // Whether a drag-and-drop build runs in the engine bound to this thread (one at a time).
  struct DragState {
    bool inDragNDropRoutine = false;
  };
  static bool& inDragNDropRoutine(std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<DragState>(where).inDragNDropRoutine;
  }
  // A sample's drag-and-drop, kept by the build manager's drag (paths/BuildManagerDrag.cpp).
  platform::RoutineHandle dragRoutine;
  bool dragging = false;

  UnitTower();

  static void DescribeFields(platform::FieldList<UnitTower>& f);

  void OnCreate() override;
  void IterateTargetPriority(int i = 1) override;
  void ChangeScanAngle(int angle) override;
  void Destroyed(float delay = 0.0f) override;
  bool IsInConstruction() override { return construction != Construction::None; }

  // Enters play with instance serial ID: built, pre-placed, or replacing an upgraded tower.
  void InitTower(int ID);
  void SetPlatform(platform::SceneObject* platform, int node);
  void Build(bool isUpgrade = false);
  void UnBuild();
  // Deconstructs the tower for its refund; nothing when it cannot be sold or is already going.
  void Sell();
  float GetBuildProgress() const { return construction != Construction::None ? buildProgress : 0.0f; }
  // 0: no upgrade, 1: one, 2: two branches.
  int ReadyToBeUpgrade() const;
  // "" when done, else the refusal to show.
  std::string Upgrade(int ID = 0);
  // Build price for a sample tower, upgrade price otherwise; a new list each call.
  std::vector<int> GetCost(int ID = 0) const;
  float GetBuildCostMultiplier() const;
  float GetUpgradeCostMultiplier() const;
  // The refund for selling.
  std::vector<int> GetValue() const;
  void AddValue(const std::vector<int>& list);
  int GetLevel() const { return level; }
  void SetLevel(int lvl) { level = lvl; }
  bool DealDamage() const { return type == TowerType::Turret || type == TowerType::AOE || type == TowerType::Mine; }
  bool IsSampleTower() const { return isSampleTower; }
  void SetAsSampleTower(UnitTower* tower);
  static bool InDragNDrop() { return inDragNDropRoutine(); }
  // The tower under a screen point (a ray from the main camera onto the tower layer), or none.
  static UnitTower* Select(const platform::Vec3& pointer);
  static void ExitDragNDrop() { inDragNDropRoutine() = false; }
  // This sample is being dragged (the build manager's drag runs as a routine of the sample).
  bool IsDragging() const { return dragging; }
  // Takes the tower out of play, after a sale or when destroyed.
  void RemoveFromGame();
  std::string GetDespStats() const;

 private:
  void ResizeLevelLists();
  platform::Routine Building(bool isUpgrade, float duration, bool reverse = false);
  platform::Routine AOERoutine();
  platform::Routine ResourceRoutine();
  platform::Routine MineRoutine();

  // Renderers that the construction hid, so that it shows exactly those again.
  std::vector<platform::Ref<platform::Component>> hiddenRenderers_;
  platform::RoutineHandle buildRoutine_;  // one construction at a time
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::TowerType, "Turret", "AOE", "Support", "Resource", "Mine", "Block")
VESSAR_ENUM_NAMES(vessar::TargetMode, "Hybrid", "Air", "Ground")
VESSAR_ENUM_NAMES(vessar::Construction, "None", "Constructing", "Deconstructing")
