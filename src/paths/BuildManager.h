#pragma once
// The level's building rules. For now: the list of tower types the level offers (from the tower
// database), the serial counter of towers in play, and the towers placed in the scene in
// advance. Platforms and building by the player come later. The class-wide operations answer
// with the defaults when the level has no build manager.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class UnitTower;

// ---- Build operations the interface calls; the mazing work gives them their real answers. ----
enum class _TileStatus { NoPlatform, Available, Unavailable, Blocked, NotInBuildPhase };

struct BuildInfo {
  _TileStatus status = _TileStatus::NoPlatform;
  platform::Vec3 position{0.0f};
  std::vector<int> availableTowerIDList;
};
// ---- end of the build operations block ----

class BuildManager final : public platform::Component {
  VESSAR_COMPONENT(BuildManager)

 public:
  static constexpr float kDefaultGridSize = 1.5f;
  static constexpr float kMinGridSize = 0.25f;

  float gridSize = kDefaultGridSize;
  // prefabIDs of tower types this level leaves out.
  std::vector<int> unavailableTowerIDList;
  // Run time: the buildable types in database order, and the last serial handed out.
  std::vector<platform::Ref<platform::SceneObject>> towerList;
  int towerCount = 0;

  static BuildManager* instance;

  static void DescribeFields(platform::FieldList<BuildManager>& f);

  void OnCreate() override;
  void OnDestroy() override;

  // Fills the tower list; called by the game control as the level comes up.
  void Init();

  // Cell size shared by every platform grid of the level.
  static float GetGridSize();
  static int GetTowerCount();
  static std::vector<platform::Ref<platform::SceneObject>> GetTowerList();
  // A tower placed in the scene enters play at once with the next serial, without cost.
  static void PreBuildTower(UnitTower* tower);

  // ---- Build operations the interface calls; neutral until the mazing work lands. ----
  static bool UseDragNDrop() { return false; }
  static bool InDragNDrop() { return false; }
  // The build point under a screen point, for `towerID` (-1: any tower).
  static BuildInfo CheckBuildPoint(const platform::Vec3& /*pointer*/, int /*towerID*/ = -1) { return {}; }
  // ---- end of the build operations block ----
};

}  // namespace vessar
