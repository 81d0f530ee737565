#pragma once
// First-person mode: the rig that takes the player into a tower. It owns the first-person camera
// and its pivots, the level's weapons (instances under the weapon pivot), the weapon in hand, the
// aiming, the trigger pull, the recoil and shake, and the camera glides in and out of the mode.
// One per level at most, and optional: without one the class-wide operations do nothing and
// answer as a level without first-person mode. The first-person panel reads the player's input
// and calls the operations below.
#include <source_location>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/AssetPath.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

class FPSWeapon;
class UnitTower;

class FPSControl final : public platform::Component {
  VESSAR_COMPONENT(FPSControl)

 public:
  // The rig stands this far above the manned tower.
  static constexpr float kHeightAboveTower = 5.0f;
  // Aiming never tips the view steeper than this, up or down (degrees).
  static constexpr float kMaxPitch = 70.0f;
  // A glide in or out lasts one second of game time.
  static constexpr float kGlideDuration = 1.0f;

  // --- authored ---
  int recoilMode = 1;  // 0: none; 1: the weapon kicks; 2: the camera kicks
  float aimSensitivity = 2.0f;  // degrees of turn per unit of pointer axis
  std::vector<int> unavailableIDList;  // weapon prefabIDs this level leaves out
  bool useTowerWeapon = false;  // each tower brings its own weapon (its FPSWeaponID); no switching
  int currentWeaponID = 0;      // index into weaponList of the weapon in hand (the first shown)
  platform::Ref<platform::Transform> weaponPivot;
  platform::Ref<platform::Transform> cameraPivot;
  platform::Ref<platform::Transform> camT;

  // --- run time ---
  std::vector<int> availableIDList;  // prefabIDs taken from the database
  // Templates until the first tick, then the level's weapon instances.
  std::vector<platform::Ref<FPSWeapon>> weaponList;
  platform::Ref<FPSWeapon> currentWeapon;
  platform::Ref<platform::Camera> camFPS;
  platform::Ref<platform::Camera> camMain;
  bool isInFPSMode = false;
  platform::Vec3 recoilDir{0.0f};  // pending recoil turn, degrees per second
  bool recoiling = false;
  float recoilModifier = 0.0f;  // grows with every kick, decays every frame; spreads the reticle
  bool shaking = false;
  float shakeMagnitude = 0.0f;
  // The tower being manned (a weak reference: the mode ends when it leaves play).
  platform::Ref<platform::SceneObject> anchorTower;
  bool lerping = false;  // a glide runs; input is off

  static FPSControl* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<FPSControl>(where);
  }

  static void DescribeFields(platform::FieldList<FPSControl>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  // Registers the instance, takes the strategic camera and the level's weapons; run as the level
  // comes up (between the ability manager and the markers), whether or not the rig is active.
  void Init();

  static bool ActiveInScene() { return Instance() != nullptr; }
  static bool IsInFPSMode() { return Instance() && Instance()->isInFPSMode; }
  // The first-person camera has the view and no glide runs.
  static bool EnableInput();
  static bool IsIDAvailable(int ID);
  static bool UseTowerWeapon() { return Instance() && Instance()->useTowerWeapon; }
  // A glide in or out runs.
  static bool IsLerping() { return Instance() && Instance()->lerping; }

  // Enters the mode on that tower; refusals go to the message column.
  static void Show(UnitTower* tower);
  static void Hide();
  // A trigger pull of the weapon in hand; nothing outside the mode.
  static void Fire();
  static void Reload();
  static void SelectNextWeapon() { SelectWeapon(1); }
  static void SelectPrevWeapon() { SelectWeapon(-1); }
  // Adds a weapon unlocked during the level (not selected); a prefabID already held is ignored.
  static void AddNewWeapon(platform::SceneObject* weaponTemplate);

  static FPSWeapon* GetCurrentWeapon();
  static platform::AssetPath GetCurrentWeaponIcon();
  static int GetTotalAmmoCount();
  static int GetCurrentAmmoCount();
  static float GetReloadProgress();
  static float GetRecoilModifier() { return Instance() ? Instance()->recoilModifier : 0.0f; }

  // Told by a weapon's reload routine; the reload events are for the weapon in hand only.
  static void StartReload(FPSWeapon* weap);
  static void ReloadComplete(FPSWeapon* weap);

  // One frame of aiming by pointer axes (x: heading, y: pitch), with the pivot easing back and
  // the recoil strength decaying over `dt`.
  void Aim(float axisX, float axisY, float dt);
  void Recoil(float magnitude);
  // The weapon instances are kept only from the first tick: before it the list holds templates.
  bool HasInstances() const { return instanced_; }

 private:
  static void SelectWeapon(int val);
  void Enter(UnitTower& tower);
  // A forced exit (the tower left play, the level ended) also cuts a glide in short.
  void Leave(bool forced);
  // The strategic camera: the main camera that is not this rig's, once the level has one.
  void FindMainCamera();
  void MakeInstances();
  FPSWeapon* MakeInstance(FPSWeapon& weaponTemplate);
  void AddUnlockedWeapons();
  void HandCamera(bool toFPS);
  void OnTowerGone(UnitTower* tower);
  void OnGameOver(bool won);
  platform::Routine LerpInRoutine();
  platform::Routine LerpOutRoutine();
  platform::Routine RecoilRoutine();
  platform::Routine ShakeRoutine();

  bool initialised_ = false;
  bool instanced_ = false;
  // The rig shares an object with other components (a manager): it is never deactivated and
  // never enters the mode, which would carry those along.
  bool misplaced_ = false;
  bool mainWasListener_ = false;
  float fpsFieldOfView_ = 0.0f;  // the first-person camera's own field of view, taken at the first glide
  platform::RoutineHandle lerp_;
  platform::RoutineHandle recoil_;
  platform::RoutineHandle shake_;
};

}  // namespace vessar
