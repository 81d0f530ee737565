#pragma once
// A level with first-person mode: the tower fixture plus a strategic camera, weapons described in
// a line each (written as the weapon database in memory), a rig built as the demo levels have it
// (control, camera pivot, camera, weapon pivot) and a record of the first-person events.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "TowerFixture.h"

namespace vessar::test {

// One weapon of the database.
struct WeaponSpec {
  int prefabID = 0;
  float clipSize = 30.0f;
  float cooldown = 0.2f;
  float reloadDuration = 1.0f;
  int muzzles = 1;
  bool withShot = true;
  bool disabled = false;
};

class FPSFixture : public TowerFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    TowerFixture::SetUp();
    platform::Resources::SetMemoryFile("Test/FPSShot", R"({"name": "FPSShot", "layer": 28, "components": [
      {"type": "ShootObject", "fields": {"type": "FPSProjectile", "speed": 20}},
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}]})");
    mode_ = Vessar::onFPSModeE().Subscribe([this](bool on) { mode.push_back(on); });
    cameraSwitches_ = Vessar::onFPSSwitchCameraE().Subscribe([this] { ++cameraSwitches; });
    switches_ = Vessar::onFPSSwitchWeaponE().Subscribe([this] { ++weaponSwitches; });
    shots_ = Vessar::onFPSShootE().Subscribe([this] { ++shots; });
    reloads_ = Vessar::onFPSReloadE().Subscribe([this](bool on) { reloads.push_back(on); });
    messages_ = Vessar::onGameMessageE().Subscribe([this](const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    Vessar::onFPSModeE().Unsubscribe(mode_);
    Vessar::onFPSSwitchCameraE().Unsubscribe(cameraSwitches_);
    Vessar::onFPSSwitchWeaponE().Unsubscribe(switches_);
    Vessar::onFPSShootE().Unsubscribe(shots_);
    Vessar::onFPSReloadE().Unsubscribe(reloads_);
    Vessar::onGameMessageE().Unsubscribe(messages_);
    TowerFixture::TearDown();
  }

  // The weapon database of these specs, then the level and its strategic camera.
  void MakeLevelWithWeapons(const std::vector<WeaponSpec>& specs) {
    std::string list;
    for (const WeaponSpec& w : specs) {
      const std::string name = fmt::format("Test/Weapon{}", w.prefabID);
      std::string muzzles, refs;
      for (int i = 0; i < w.muzzles; ++i) {
        muzzles += fmt::format(R"({}{{"name": "M{}", "position": [{}, 0, 1]}})", i ? ", " : "", i, 0.2f * i);
        refs += fmt::format(R"({}"#M{}")", i ? ", " : "", i);
      }
      platform::Resources::SetMemoryFile(
          name, fmt::format(R"({{"name": "Weapon{}", "components": [{{"type": "FPSWeapon", "fields": {{
            "prefabID": {}, "weaponName": "W{}", "icon": "Icons/W{}", "disableInFPSControl": {}, "recoil": 1,
            "shootPoints": [{}],
            "stats": [{{"clipSize": {}, "cooldown": {}, "reloadDuration": {}{}}}]}}}}],
            "children": [{}]}})",
                            w.prefabID, w.prefabID, w.prefabID, w.prefabID, w.disabled ? "true" : "false", refs,
                            w.clipSize, w.cooldown, w.reloadDuration,
                            w.withShot ? R"(, "shootObject": "@Test/FPSShot")" : "", muzzles));
      list += fmt::format(R"({}"@{}")", list.empty() ? "" : ", ", name);
    }
    platform::Resources::SetMemoryFile(
        "DB_Vessar/FPSWeaponDB",
        fmt::format(R"({{"name": "FPSWeaponDB", "components": [{{"type": "FPSWeaponDB", "fields": {{"weaponList": [{}]}}}}]}})", list));
    MakeLevel();
    platform::SceneObject* cam = engine.CreateObject("Main Camera");
    cam->transform().SetPosition({0.0f, 20.0f, -20.0f});
    cam->transform().SetRotation(platform::Euler(45.0f, 0.0f, 0.0f));
    mainCamera = cam->Add<platform::Camera>();
    mainCamera->fieldOfView = 50.0f;
    mainCamera->isMain = true;
    mainCamera->audioListener = true;
    mainCamera->stars = true;
  }

  // The rig as the demo levels have it; `configure` sets the control's authored fields before it
  // comes up. Runs one frame, so the weapons are instanced and the rig hidden.
  template <class Configure>
  FPSControl* MakeRig(Configure configure) {
    platform::SceneObject* rig = engine.CreateObject("FirstPersonRig");
    control = rig->Add<FPSControl>();
    platform::SceneObject* pivot = engine.CreateObject("CameraPivot", &rig->transform());
    platform::SceneObject* cam = engine.CreateObject("Camera", &pivot->transform());
    fpsCamera = cam->Add<platform::Camera>();
    fpsCamera->fieldOfView = 60.0f;
    fpsCamera->nearClip = 0.05f;
    platform::SceneObject* weaponPivot = engine.CreateObject("WeaponPivot", &pivot->transform());
    weaponPivot->transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
    control->cameraPivot = &pivot->transform();
    control->camT = &cam->transform();
    control->weaponPivot = &weaponPivot->transform();
    configure(*control);
    control->Init();
    engine.Frame(kFrame);
    return control;
  }
  FPSControl* MakeRig() {
    return MakeRig([](FPSControl&) {});
  }

  // A tower standing at `at` with that first-person weapon id.
  UnitTower* TowerWithWeapon(int weaponID, const platform::Vec3& at = {4.0f, 0.0f, 2.0f}) {
    platform::SceneObject* t = MakeTowerTemplate(TowerType::Turret);
    t->Get<UnitTower>()->FPSWeaponID = weaponID;
    return Place(t, at);
  }

  // Enters the mode on the tower and waits out the glide.
  void EnterOn(UnitTower* tower) {
    FPSControl::Show(tower);
    engine.RunFor(FPSControl::kGlideDuration + 2 * kFrame, kFrame);
  }
  void Leave() {
    FPSControl::Hide();
    engine.RunFor(FPSControl::kGlideDuration + 2 * kFrame, kFrame);
  }

  std::vector<int> PrefabIDs() const {
    std::vector<int> ids;
    for (const auto& w : control->weaponList) ids.push_back(w ? w->prefabID : -99);
    return ids;
  }

  platform::Camera* mainCamera = nullptr;
  platform::Camera* fpsCamera = nullptr;
  FPSControl* control = nullptr;

  std::vector<bool> mode;
  int cameraSwitches = 0;
  int weaponSwitches = 0;
  int shots = 0;
  std::vector<bool> reloads;
  std::vector<std::string> messages;

 private:
  std::uint64_t mode_ = 0, cameraSwitches_ = 0, switches_ = 0, shots_ = 0, reloads_ = 0, messages_ = 0;
};

}  // namespace vessar::test
