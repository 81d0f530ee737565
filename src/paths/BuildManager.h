#pragma once
// The level's building rules. For now: the list of tower types the level offers (from the tower
// database), the serial counter of towers in play, and the towers placed in the scene in
// advance. Platforms and building by the player come later. The class-wide operations answer
// with the defaults when the level has no build manager.
#include <string>
#include <vector>

#include "paths/BuildInfo.h"
#include "platform/Ray.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class PlatformTD;
class UnitTower;

class BuildManager final : public platform::Component {
  VESSAR_COMPONENT(BuildManager)

 public:
  static constexpr float kDefaultGridSize = 1.5f;
  static constexpr float kMinGridSize = 0.25f;

  float gridSize = kDefaultGridSize;
  bool autoAdjustTextureToGrid = true;
  // prefabIDs of tower types this level leaves out.
  std::vector<int> unavailableTowerIDList;
  // Run time: the buildable types in database order, and the last serial handed out.
  std::vector<platform::Ref<platform::SceneObject>> towerList;
  int towerCount = 0;
  std::vector<platform::Ref<PlatformTD>> buildPlatforms;

  static BuildManager* instance;

  static void DescribeFields(platform::FieldList<BuildManager>& f);

  void OnCreate() override;
  void OnDestroy() override;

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
  // Builds tower index ID on bInfo; "" on success, else the message to show.
  static std::string BuildTower(int ID, const BuildInfo* bInfo);
  static std::string _BuildTower(UnitTower* tower, const BuildInfo* bInfo);
  static UnitTower* GetTowerPrefab(int prefabID);
  static int GetTowerListCount() { return instance ? static_cast<int>(instance->towerList.size()) : 0; }
  // Makes a type buildable during the level; nothing when it is already in the list.
  static void AddNewTower(UnitTower* newTower);
  // Drag-and-drop building is not built yet: the interface builds from the build menu.
  static bool UseDragNDrop() { return false; }
  static bool InDragNDrop() { return false; }

  // ---- Build-menu operations that the sample-tower and drag-and-drop work fills in. Until
  // ---- then they answer as a level without previews or dragging: the build goes ahead on the
  // ---- record, no sample tower exists, showing or clearing one does nothing.
  static std::string BuildTower(int ID, const BuildInfo* bInfo, int /*pointerID*/) { return BuildTower(ID, bInfo); }
  static UnitTower* GetSampleTower(int /*ID*/) { return nullptr; }
  static void ShowSampleTower(int /*ID*/, const BuildInfo* /*bInfo*/) {}
  static void ClearSampleTower() {}
  static void ExitDragNDrop() {}
  // ---- end of the neutral block
};

}  // namespace vessar
