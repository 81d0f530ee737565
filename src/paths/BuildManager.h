#pragma once
// The level's building rules: the tower types the level offers (from the tower database), the
// serial counter of towers in play, the towers placed in the scene in advance, the build-point
// check on the platforms' tiles and building with its refusals, in either of two ways: tap a
// tile then pick a tower (point-and-build), or drag a tower's sample from its button onto a tile
// (drag-and-drop). One inactive sample per type previews it. The class-wide operations answer
// with the defaults when the level has no build manager.
#include <source_location>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "paths/BuildInfo.h"
#include "platform/Ray.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace vessar {

class PlatformTD;
class UnitTower;

enum class BuildMode { PointNBuild = 0, DragNDrop = 1 };

class BuildManager final : public platform::Component {
  VESSAR_COMPONENT(BuildManager)

 public:
  static constexpr float kDefaultGridSize = 1.5f;
  static constexpr float kMinGridSize = 0.25f;

  BuildMode buildMode = BuildMode::PointNBuild;
  float gridSize = kDefaultGridSize;
  bool autoAdjustTextureToGrid = true;
  // prefabIDs of tower types this level leaves out.
  std::vector<int> unavailableTowerIDList;
  // Run time: the buildable types in database order, and the last serial handed out.
  std::vector<platform::Ref<platform::SceneObject>> towerList;
  int towerCount = 0;
  std::vector<platform::Ref<PlatformTD>> buildPlatforms;
  // One inactive preview per towerList entry, at the same index; the one shown on hover.
  std::vector<platform::Ref<UnitTower>> sampleTowerList;
  int currentSampleID = -1;
  std::uint32_t maskPlatform = 0;   // build platforms
  std::uint32_t maskAll = 0;        // what does not take a tile: platforms and terrain
  std::uint32_t maskIndicator = 0;  // what does not hide the cursor marker

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static BuildManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<BuildManager>(where);
  }

  static void DescribeFields(platform::FieldList<BuildManager>& f);

  void OnCreate() override;
  void OnDestroy() override;
  // Sets the masks and makes the samples.
  void OnFirstTick() override;

  // Fills the tower list and initialises every platform; called by the game control as the level comes up.
  void Init();

  // Cell size shared by every platform grid of the level.
  static float GetGridSize();
  static int GetTowerCount();
  static std::vector<platform::Ref<platform::SceneObject>> GetTowerList();
  // A tower placed in the scene enters play at once with the next serial, without cost; on a
  // platform it snaps to its tile and takes the node.
  static void PreBuildTower(UnitTower* tower);

  bool disableBuildWhenInPlay = false;

  // Tile centre under hitPos, kept inside the platform's cells.
  static platform::Vec3 GetTilePos(const PlatformTD& platform, const platform::Vec3& hitPos);
  // Build-point check under a screen point; towerID is a prefabID or -1 for any type.
  static BuildInfo CheckBuildPoint(const platform::Vec3& pointer, int towerID = -1);
  // The same check for a world ray (headless play and the screen check share it).
  static BuildInfo CheckBuildRay(const platform::Ray& ray, int towerID = -1);
  // Builds tower index ID on bInfo, or starts its drag in drag-and-drop mode (bInfo unused
  // then); "" on success, else the message to show.
  static std::string BuildTower(int ID, const BuildInfo* bInfo, int pointerID = -1);
  // Starts the drag of tower index ID's sample; nothing is spent until it is dropped on a tile.
  std::string StartDragNDrop(int ID, int pointerID = -1);
  static std::string _BuildTower(UnitTower* tower, const BuildInfo* bInfo);
  static UnitTower* GetTowerPrefab(int prefabID);
  static int GetTowerListCount() { return Instance() ? static_cast<int>(Instance()->towerList.size()) : 0; }
  // Makes a type buildable during the level; nothing when it is already in the list.
  static void AddNewTower(UnitTower* newTower);
  static BuildManager* GetInstance() { return Instance(); }
  static bool UseDragNDrop() { return Instance() && Instance()->buildMode == BuildMode::DragNDrop; }
  // A drag is running: the camera and the interface leave the pointer to it.
  static bool InDragNDrop();
  // Ends a running drag without building; the build buttons' cancel control.
  static void ExitDragNDrop();

  // The sample of tower index ID; none out of range.
  static UnitTower* GetSampleTower(int ID);
  // The first sample of the tower's type (by prefabID); none when there is none.
  static UnitTower* GetSampleTower(const UnitTower* tower);
  // Shows sample ID on the build point while its build button is hovered; nothing without a
  // build point or when that sample is already on show.
  static void ShowSampleTower(int ID, const BuildInfo* buildInfo);
  static void ClearSampleTower();
  // Moves the cursor marker to the free tile under the screen point, or hides it.
  static void SetTileIndicator(const platform::Vec3& cursor);

 private:
  void SetMasks();
  // Samples are made on the first tick; an earlier need makes them at once.
  void EnsureSamples();
  UnitTower* CreateSampleTower(const platform::SceneObject& tmpl);

  // Drag-and-drop of a sample (BuildManagerDrag.cpp): the routine runs on the sample, follows
  // the pointer over the tiles and builds the sample's type where it is dropped; pointerID < 0
  // is the mouse. Starting ends a drag of the same sample that still runs; ending builds nothing.
  static void StartDragNDropRoutine(UnitTower& sample, int pointerID);
  static void EndDragNDrop(UnitTower& sample);
  static platform::Routine DragNDropRoutine(UnitTower& sample, int pointerID);
  static void FinishDragNDrop(UnitTower& sample);
  static void PlaceSampleUnder(UnitTower& sample, const platform::Vec3& cursor);
  // The check itself; CheckBuildRay adds the marker.
  BuildInfo Check(const platform::Ray& ray, int towerID);
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::BuildMode, "PointNBuild", "DragNDrop")
