/*
 * Runs a level's first-person mode from weapon setup to the glide back out. Init gathers weapon
 * templates, MakeInstances turns them into inactive copies under the pivot, and Enter places the
 * rig over a tower before a routine flies the camera in. While the mode lasts, OnFrame feeds
 * pointer movement to Aim, and Fire passes a successful shot to the world and starts the kick.
 * Leave, by request or by force, flies the camera back and hides the rig. Two flags steer all
 * this: isInFPSMode changes as soon as the mode is entered or left, while lerping covers each
 * glide and blocks input.
 */
#include "fps/FPSControl.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Vessar.h"
#include "fps/FPSWeapon.h"
#include "fps/FPSWorld.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ui/Ui.h"

namespace vessar {

using platform::Camera;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// Only authored fields are listed, not run-time state. currentWeaponID starts as the authored
// index and then follows the weapon in hand.
void FPSControl::DescribeFields(platform::FieldList<FPSControl>& f) {
  f.Add("recoilMode", &FPSControl::recoilMode, "0: no recoil, 1: the weapon kicks, 2: the camera kicks");
  f.Add("aimSensitivity", &FPSControl::aimSensitivity, "degrees of turn per unit of pointer movement");
  f.Add("unavailableIDList", &FPSControl::unavailableIDList, "weapon prefabIDs this level leaves out");
  f.Add("useTowerWeapon", &FPSControl::useTowerWeapon, "each tower brings its own weapon (its FPSWeaponID); no switching");
  f.Add("currentWeaponID", &FPSControl::currentWeaponID, "index of the weapon first in hand");
  f.Add("weaponPivot", &FPSControl::weaponPivot, "parent of the weapons; turned by a weapon kick");
  f.Add("cameraPivot", &FPSControl::cameraPivot, "turned by aiming");
  f.Add("camT", &FPSControl::camT, "the first-person camera, a child of the camera pivot");
}

void FPSControl::OnCreate() { ManagerInstance::Register(*this); }

void FPSControl::OnDestroy() {
  // A level left from first-person mode must not take the pointer with it.
  if (isInFPSMode) engine().input().SetCursorVisible(true);
  ManagerInstance::Unregister(*this);
}

// Selling and destroying share one handler, since either way the manned tower is gone.
void FPSControl::OnActivate() {
  Listen(Vessar::onTowerSoldE(), &FPSControl::OnTowerGone);
  Listen(Vessar::onTowerDestroyedE(), &FPSControl::OnTowerGone);
  Listen(Vessar::onGameOverE(), &FPSControl::OnGameOver);
}

void FPSControl::Init() {
  // Both the level's start-up and the first tick may call this; the guard keeps a second call from
  // rebuilding the weapon list, which may hold instances by then.
  if (initialised_) return;
  initialised_ = true;
  // Must come before the weapon loop: IsIDAvailable looks the rig up through Instance() and
  // answers false without one, which would drop every database weapon.
  ManagerInstance::Register(*this);
  const std::string owner = fmt::format("FPSControl on '{}'", object().name);

  if (Transform* cam = camT.get()) camFPS = cam->object().Get<Camera>();
  if (Camera* fps = camFPS.get()) {
    // The first-person camera waits, off, until the mode begins.
    fps->isMain = false;
    fps->audioListener = false;
    fps->SetEnabled(false);
  } else {
    platform::Log::Warning(owner + ": camT has no camera; the mode keeps the strategic view");
  }
  FindMainCamera();

  if (recoilMode < 0 || recoilMode > 2) {
    platform::Log::Warning(fmt::format("{}: recoilMode {} is not 0, 1 or 2; using {}", owner, recoilMode,
                                       std::clamp(recoilMode, 0, 2)));
    recoilMode = std::clamp(recoilMode, 0, 2);
  }
  // With the camera kicking, the weapons hang under the camera itself, so they turn with each kick
  // and stay in place in the view.
  if (recoilMode == 2 && weaponPivot && camT) weaponPivot->SetParent(camT.get());

  weaponList.clear();
  availableIDList.clear();
  for (const platform::Ref<SceneObject>& entry : Vessar::GetFpsWeaponDBList()) {
    FPSWeapon* weapon = entry ? entry->Get<FPSWeapon>() : nullptr;
    // A database entry is skipped if it is empty, has no weapon component, is switched off for
    // this mode or is on the level's exclusion list.
    if (!weapon || weapon->disableInFPSControl || !IsIDAvailable(weapon->prefabID)) continue;
    weaponList.emplace_back(weapon);
    availableIDList.push_back(weapon->prefabID);
  }
  // Weapons unlocked by perks are added after the database ones, so authored indices still count
  // from the first database weapon. Their prefabIDs do not go into availableIDList.
  for (SceneObject* unlocked : PerkManager::GetUnlockedWeaponList())
    if (FPSWeapon* weapon = unlocked ? unlocked->Get<FPSWeapon>() : nullptr) weaponList.emplace_back(weapon);

  // These checks only warn; the weapon stays in the list and can still be selected.
  for (const platform::Ref<FPSWeapon>& ref : weaponList) {
    const FPSWeapon& w = *ref;
    if (w.GetActiveStat().clipSize <= 0.0f)
      platform::Log::Warning(fmt::format("FPSWeapon '{}' (prefabID {}): no clipSize, so it never fires", w.weaponName, w.prefabID));
    if (!w.GetShootObject())
      platform::Log::Warning(fmt::format("FPSWeapon '{}' (prefabID {}): its muzzles have no shootObject, so a shot carries nothing",
                                         w.weaponName, w.prefabID));
  }
}

// Safe to repeat: it does nothing once a camera is held. If the main camera is missing or is the
// rig's own, camMain stays empty and a later call, at the first tick or on entry, tries again.
void FPSControl::FindMainCamera() {
  if (camMain) return;
  Camera* main = Camera::Main(engine());
  if (!main || main == camFPS.get()) return;
  camMain = main;
  if (Camera* fps = camFPS.get()) {
    // One sky: the view keeps its background and stars across the handover.
    fps->backgroundColor = main->backgroundColor;
    fps->stars = main->stars;
  }
}

void FPSControl::OnFirstTick() {
  if (!initialised_) Init();
  // A level creates its camera after its managers: by the first tick every object exists.
  FindMainCamera();
  // The rig may carry only this component and its transform. The first other one found sets
  // misplaced_, which Enter checks before anything else is prepared.
  for (const auto& c : object().components()) {
    if (c.get() == this || dynamic_cast<Transform*>(c.get())) continue;
    // Hiding the rig would hide that component too (the game control, say): the mode stays off
    // instead, and no weapon is made.
    misplaced_ = true;
    platform::Log::Error(fmt::format(
        "FPSControl on '{}': the object also carries {}; the first-person rig must be an object of its own, so it stays "
        "active and the mode is off",
        object().name, c->TypeName()));
    return;
  }
  // Entering the mode may have made the instances before this tick; making them again would copy
  // the copies.
  if (!instanced_) MakeInstances();
  // The rig stays hidden until the mode starts.
  if (!isInFPSMode) object().SetActive(false);
}

// Swaps the templates out and refills weaponList with copies in the same order, so currentWeaponID
// keeps its meaning as long as no template has vanished. With nothing to copy, instanced_ is still
// set, so a weapon unlocked later is instanced at once and goes into the empty hand.
void FPSControl::MakeInstances() {
  instanced_ = true;
  std::vector<platform::Ref<FPSWeapon>> templates;
  templates.swap(weaponList);
  for (const platform::Ref<FPSWeapon>& t : templates)
    if (t) weaponList.emplace_back(MakeInstance(*t));
  if (weaponList.empty()) return;
  const int last = static_cast<int>(weaponList.size()) - 1;
  if (currentWeaponID < 0 || currentWeaponID > last) {
    platform::Log::Warning(fmt::format("FPSControl on '{}': currentWeaponID {} is outside 0..{}; using {}", object().name,
                                       currentWeaponID, last, std::clamp(currentWeaponID, 0, last)));
    // With three weapons the valid range is 0..2, so an authored 5 becomes 2 and -1 becomes 0.
    currentWeaponID = std::clamp(currentWeaponID, 0, last);
  }
  currentWeapon = weaponList[static_cast<std::size_t>(currentWeaponID)];
  currentWeapon->object().SetActive(true);
}

// The copy sits exactly on the weapon pivot, or on the rig if there is none, and starts inactive;
// whoever puts it in hand must activate it.
FPSWeapon* FPSControl::MakeInstance(FPSWeapon& weaponTemplate) {
  Transform* parent = weaponPivot ? weaponPivot.get() : &transform();
  SceneObject* copy = engine().Instantiate(weaponTemplate.object(), parent);
  copy->transform().SetLocalPosition(Vec3(0.0f));
  copy->transform().SetLocalRotation(platform::Identity());
  copy->SetActive(false);
  return copy->Get<FPSWeapon>();
}

void FPSControl::AddNewWeapon(SceneObject* weaponTemplate) {
  FPSControl* self = Instance();
  FPSWeapon* w = weaponTemplate ? weaponTemplate->Get<FPSWeapon>() : nullptr;
  if (!self || !w) return;
  // Weapons count as the same by prefabID, not by object, because the list may hold copies of the
  // template passed in.
  for (const platform::Ref<FPSWeapon>& held : self->weaponList)
    if (held && held->prefabID == w->prefabID) return;
  if (!self->instanced_) {
    self->weaponList.emplace_back(w);  // instanced with the others at the first tick
    return;
  }
  self->weaponList.emplace_back(self->MakeInstance(*w));
  // An empty hand takes the first weapon that comes.
  if (!self->currentWeapon) {
    self->currentWeaponID = static_cast<int>(self->weaponList.size()) - 1;
    self->currentWeapon = self->weaponList.back();
    self->currentWeapon->object().SetActive(true);
  }
}

// Runs on each entry and passes the whole unlocked list; the prefabID check in AddNewWeapon keeps
// weapons already held from being added twice.
void FPSControl::AddUnlockedWeapons() {
  for (SceneObject* unlocked : PerkManager::GetUnlockedWeaponList()) AddNewWeapon(unlocked);
}

// The camera must be enabled and its object active in the tree, since hiding the rig leaves the
// component's own enabled flag alone.
bool FPSControl::EnableInput() {
  const FPSControl* self = Instance();
  return self && self->camFPS && self->camFPS->enabled() && self->camFPS->object().activeInTree() && !self->lerping;
}

// Without a rig no ID is available; with one, each ID is available unless the level excludes it.
bool FPSControl::IsIDAvailable(int ID) {
  const FPSControl* self = Instance();
  if (!self) return false;
  return std::find(self->unavailableIDList.begin(), self->unavailableIDList.end(), ID) == self->unavailableIDList.end();
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void FPSControl::Show(UnitTower* tower) {
  if (FPSControl* self = Instance(); self && tower) self->Enter(*tower);
}

// Each refusal returns before the pointer, the mode flag or the cameras are touched, so a failed
// entry leaves the strategic view as it was. The weapon instances may already have been made by
// then.
void FPSControl::Enter(UnitTower& tower) {
  if (isInFPSMode || lerping) return;  // in the mode already, or gliding
  if (misplaced_) {
    platform::Log::Error(fmt::format("FPSControl on '{}': not its own object; first-person mode stays off", object().name));
    return;
  }
  if (!instanced_) MakeInstances();
  FindMainCamera();
  AddUnlockedWeapons();
  if (weaponList.empty()) {
    Vessar::OnGameMessage("No available weapon");
    return;
  }
  FPSWorld* world = FPSWorld::Of(engine());
  if (!world) {
    platform::Log::Error("FPSControl: no first-person world is registered; the mode stays off");
    return;
  }
  if (useTowerWeapon) {
    const int id = world->TowerWeaponID(tower);
    FPSWeapon* match = nullptr;
    int matchIndex = -1;
    // A negative id stops the loop before its first step, so match stays null and entry is
    // refused. The search runs to the end of the list, so if two weapons share a prefabID the
    // later one is taken.
    for (std::size_t i = 0; id >= 0 && i < weaponList.size(); ++i) {
      if (weaponList[i] && weaponList[i]->prefabID == id) {
        match = weaponList[i].get();
        matchIndex = static_cast<int>(i);
      }
    }
    // No id, or an id no weapon of the level has: nothing would be in hand.
    if (!match) {
      Vessar::OnGameMessage("Tower doesn't have a weapon");
      return;
    }
    // The old weapon is hidden only when it differs from the match, so the same weapon is not
    // switched off and on again.
    if (FPSWeapon* old = currentWeapon.get(); old && old != match) old->object().SetActive(false);
    currentWeapon = match;
    currentWeaponID = matchIndex;
    match->object().SetActive(true);
  }
  if (!currentWeapon) return;

  SceneObject& towerObject = world->TowerObject(tower);
  anchorTower = &towerObject;
  // A tower standing at height 2 puts the rig at height 7, which is also where the glide in ends.
  const Vec3 above = towerObject.transform().position() + Vec3(0.0f, kHeightAboveTower, 0.0f);
  transform().SetPosition(above);
  if (Camera* main = camMain.get()) transform().SetRotation(main->transform().rotation());

  engine().input().SetCursorVisible(false);
  // The flag is set before the event so that listeners asking IsInFPSMode() already get true. The
  // rig is activated before the glide starts, because the routine runs on it and ends when it is
  // deactivated.
  isInFPSMode = true;
  Vessar::OnFPSMode(true);
  object().SetActive(true);
  lerp_ = StartRoutine(LerpInRoutine());
}

void FPSControl::Hide() {
  if (FPSControl* self = Instance()) self->Leave(/*forced=*/false);
}

// The flag drops before the glide out begins, so a second call, even a forced one, returns at the
// first test and cannot restart that glide. A request from the player during the glide in is
// ignored.
void FPSControl::Leave(bool forced) {
  if (!isInFPSMode) return;  // off, or on the way out
  if (lerping && !forced) return;
  // A forced exit (the tower left play, the level ended) cuts a glide in short.
  StopRoutine(lerp_);
  engine().input().SetCursorVisible(true);
  isInFPSMode = false;
  Vessar::OnFPSMode(false);
  lerp_ = StartRoutine(LerpOutRoutine());
}

void FPSControl::OnTowerGone(UnitTower* tower) {
  FPSWorld* world = FPSWorld::Of(engine());
  if (!tower || !world || !isInFPSMode) return;
  // Compares scene objects, so the loss of some other tower leaves the mode running.
  if (&world->TowerObject(*tower) == anchorTower.get()) Leave(/*forced=*/true);
}

void FPSControl::OnGameOver(bool) { Leave(/*forced=*/true); }

// Moves both the view and the sound listener. It runs at the start of the glide in and at the end
// of the glide out, so the first-person camera makes both flights. Whether the strategic camera
// was the listener is remembered and restored, and the event goes out once both cameras are set.
void FPSControl::HandCamera(bool toFPS) {
  Camera* fps = camFPS.get();
  if (!fps) return;  // the view never changed hands
  Camera* main = camMain.get();
  if (toFPS) {
    mainWasListener_ = main && main->audioListener;
    if (main) main->isMain = main->audioListener = false;
    fps->SetEnabled(true);
    fps->isMain = true;
    fps->audioListener = true;
  } else {
    if (main) {
      main->isMain = true;
      main->audioListener = mainWasListener_;
    }
    fps->isMain = fps->audioListener = false;
    fps->SetEnabled(false);
  }
  Vessar::OnFPSSwitchCamera();
}

platform::Routine FPSControl::LerpInRoutine() {
  lerping = true;
  HandCamera(true);
  Camera* fps = camFPS.get();
  Transform* cam = camT.get();
  if (!fps || !cam) {
    lerping = false;
    co_return;
  }
  // The camera's own field of view is kept from the first glide on. Later glides change the live
  // value, and one cut short would otherwise leave a halfway angle as the next target.
  const float targetFov = fpsFieldOfView_ > 0.0f ? fpsFieldOfView_ : fps->fieldOfView;
  fpsFieldOfView_ = targetFov;
  const Vec3 targetPos = transform().position();
  Vec3 startPos = cam->position();
  float startFov = fps->fieldOfView;
  if (Camera* main = camMain.get()) {
    // The pivot is turned before the camera is placed, because turning it also moves the camera
    // below it. The flight then starts from the strategic camera's position and field of view.
    if (cameraPivot) cameraPivot->SetRotation(main->transform().rotation());
    cam->SetPosition(main->transform().position());
    startPos = main->transform().position();
    startFov = main->fieldOfView;
  }
  for (float t = 0.0f; t < kGlideDuration;) {
    cam->SetPosition(glm::mix(startPos, targetPos, t));
    fps->fieldOfView = glm::mix(startFov, targetFov, t);
    t += engine().time().frameDelta;
    co_await platform::NextFrame();
  }
  // The loop ends once t reaches 1 without drawing that step, so the exact end values are set
  // here.
  cam->SetPosition(targetPos);
  fps->fieldOfView = targetFov;
  lerping = false;
}

platform::Routine FPSControl::LerpOutRoutine() {
  lerping = true;
  Camera* fps = camFPS.get();
  Transform* cam = camT.get();
  Camera* main = camMain.get();
  if (fps && cam && main) {
    // The target is read once, so the glide does not follow a strategic camera that moves
    // meanwhile. The start is wherever the camera is now, so a glide in that was cut short turns
    // back without a jump.
    const Vec3 targetPos = main->transform().position();
    const platform::Quat targetRot = main->transform().rotation();
    const float targetFov = main->fieldOfView;
    const Vec3 startPos = cam->position();
    const platform::Quat startRot = cam->rotation();
    const float startFov = fps->fieldOfView;
    for (float t = 0.0f; t < kGlideDuration;) {
      cam->SetPosition(glm::mix(startPos, targetPos, t));
      cam->SetRotation(platform::Slerp(startRot, targetRot, t));
      fps->fieldOfView = glm::mix(startFov, targetFov, t);
      t += engine().time().frameDelta;
      co_await platform::NextFrame();
    }
    cam->SetPosition(targetPos);
    cam->SetRotation(targetRot);
    fps->fieldOfView = targetFov;
  }
  HandCamera(false);
  lerping = false;
  // The glide turned the camera itself, not its pivot. Clearing the local rotation, along with any
  // camera kick left in it, lines the two up again for the next entry.
  if (cam) cam->SetLocalRotation(platform::Identity());
  if (fps) fps->fieldOfView = fpsFieldOfView_ > 0.0f ? fpsFieldOfView_ : fps->fieldOfView;
  // Last: deactivating ends this routine too (the stop waits until it yields).
  if (!misplaced_) object().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Aiming, firing, recoil

void FPSControl::OnFrame() {
  // The mode ends when the manned tower is gone, however it went.
  if (isInFPSMode && !anchorTower) {
    Leave(/*forced=*/true);
    return;
  }
  if (!camFPS || !camFPS->enabled() || lerping) return;
  const platform::Input& input = engine().input();
  float x = input.Axis("Mouse X");
  float y = input.Axis("Mouse Y");
  // On a touch screen a finger dragged over the view aims as the mouse does; one on the panel's
  // buttons does not.
  for (const platform::Touch& touch : input.touches()) {
    // Only fingers that moved this frame count, and their movements add up with each other and
    // with the mouse.
    if (touch.phase != platform::TouchPhase::Moved || engine().ui().IsPointerOverUI(touch.fingerId)) continue;
    x += touch.deltaPosition.x * input.mouseSensitivity;
    y += touch.deltaPosition.y * input.mouseSensitivity;
  }
  Aim(x, y, engine().time().frameDelta);
}

// Pitch is brought from 0..360 into -180..180 before clamping: 350 reads as -10, and an axisY of 2
// at sensitivity 2 makes it -14. Without that step an upward view would be clamped to +70. Heading
// is free to wrap, and roll is set to 0.
void FPSControl::Aim(float axisX, float axisY, float dt) {
  if (Transform* pivot = cameraPivot.get()) {
    const Vec3 euler = pivot->eulerDegrees();
    float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    const float heading = euler.y + axisX * aimSensitivity;
    pitch = std::clamp(pitch - axisY * aimSensitivity, -kMaxPitch, kMaxPitch);
    pivot->SetRotation(platform::Euler(pitch, heading, 0.0f));
  }
  // Eases a kicked weapon back to rest by a share of the remaining turn: 6% in a frame of 0.02 s,
  // and all of it from a third of a second up.
  if (Transform* pivot = weaponPivot.get())
    pivot->SetLocalRotation(platform::Slerp(pivot->localRotation(), platform::Identity(), std::min(1.0f, 3.0f * dt)));
  // Clamped: a long frame or fast-forward never grows or flips the strength.
  recoilModifier *= std::max(0.0f, 1.0f - 2.0f * dt);
}

// Shoot() comes last in the test, so it is not called when an earlier condition fails; if it
// returns false there is no shot, kick or event. Without a registered world, the kick and the
// event still follow.
void FPSControl::Fire() {
  FPSControl* self = Instance();
  FPSWeapon* weapon = self ? self->currentWeapon.get() : nullptr;
  // Only the weapon in hand in the mode: a hidden rig's weapon keeps its rounds.
  if (!weapon || !self->isInFPSMode || !weapon->object().activeInTree() || !weapon->Shoot()) return;
  if (FPSWorld* world = FPSWorld::Of(self->engine())) world->FireShot(*weapon);
  self->Recoil(weapon->recoil);
  Vessar::OnFPSShoot();
}

void FPSControl::Recoil(float magnitude) {
  if (recoilMode != 1 && recoilMode != 2) return;
  platform::Random& random = engine().random();
  shakeMagnitude = 0.1f * magnitude;
  // A shot fired during a shake only resets the strength, which the running routine reads each
  // frame; a second routine would drain it twice as fast. The recoil routine below is guarded in
  // the same way.
  if (!shake_.IsRunning()) shake_ = StartRoutine(ShakeRoutine());
  if (recoilMode == 1) {
    // Quick shots build on what has not yet decayed, so kicks grow. From rest, a magnitude of 1
    // gives a strength of 1, offsets of 0.5 to 1 either way on both axes, and a turn of 2.5 to 5
    // per axis.
    recoilModifier += magnitude;
    float x = random.Range(recoilModifier * 0.5f, recoilModifier);
    if (random.Value() < 0.5f) x = -x;
    float y = random.Range(recoilModifier * 0.5f, recoilModifier);
    if (random.Value() < 0.5f) y = -y;
    recoilDir = Vec3(x, -y, 0.0f) * magnitude * 5.0f;
  } else {
    // The camera kick does not depend on recoilModifier. A magnitude of 1 gives a pitch of -9 to
    // -30, always in the same direction, and a heading of -9 to 9.
    const float r1 = random.Range(0.3f, 1.0f);
    const float r2 = random.Range(-0.3f, 0.3f);
    recoilDir = Vec3(-r1, r2, 0.0f) * magnitude * 30.0f;
  }
  if (!recoil_.IsRunning()) recoil_ = StartRoutine(RecoilRoutine());
}

// Turns the weapon or the camera by the pending amount and shrinks it each frame: at 0.01 s a
// fifth is lost, and from 0.05 s up all of it goes in one step. The lower bound of zero keeps a
// long frame from reversing the kick.
platform::Routine FPSControl::RecoilRoutine() {
  recoiling = true;
  while (glm::length(recoilDir) > 0.01f) {
    const float dt = engine().time().frameDelta;
    if (recoilMode == 1) {
      if (Transform* pivot = weaponPivot.get()) pivot->Rotate(recoilDir * dt * 2.0f);
    } else if (Transform* cam = camT.get()) {
      cam->Rotate(recoilDir * dt);
    }
    recoilDir *= std::max(0.0f, 1.0f - 20.0f * dt);
    co_await platform::NextFrame();
  }
  recoiling = false;
}

// Moves the camera to a new random offset each frame within a shrinking range. A recoil of 1
// starts at 0.1 and fades in about 0.2 s; its widest offsets are 0.15 sideways and 0.225 along
// negative z.
platform::Routine FPSControl::ShakeRoutine() {
  shaking = true;
  platform::Random& random = engine().random();
  while (shakeMagnitude > 0.0f) {
    const float m = shakeMagnitude;
    if (Transform* cam = camT.get())
      cam->SetLocalPosition(Vec3(random.Range(-m, m), random.Range(-m, m), random.Range(-1.5f * m, 0.0f)) * 1.5f);
    shakeMagnitude -= 0.5f * engine().time().frameDelta;
    co_await platform::NextFrame();
  }
  shaking = false;
}

// ---------------------------------------------------------------------------------------------
// Weapons

void FPSControl::SelectWeapon(int val) {
  FPSControl* self = Instance();
  if (!self || self->useTowerWeapon || !self->instanced_ || self->weaponList.empty()) return;
  if (FPSWeapon* old = self->currentWeapon.get()) old->object().SetActive(false);
  const int count = static_cast<int>(self->weaponList.size());
  int id = self->currentWeaponID + val;
  // Selection wraps at both ends: of three weapons, stepping back from 0 gives 2 and stepping on
  // from 2 gives 0. With a single weapon the same one is hidden and shown again.
  if (id < 0) id = count - 1;
  if (id >= count) id = 0;
  self->currentWeaponID = id;
  self->currentWeapon = self->weaponList[static_cast<std::size_t>(id)];
  if (self->currentWeapon) self->currentWeapon->object().SetActive(true);
  Vessar::OnFPSSwitchWeapon();
}

void FPSControl::Reload() {
  // A reload runs on the weapon in hand; a hidden one would end it at once.
  if (FPSWeapon* weapon = GetCurrentWeapon(); weapon && weapon->object().activeInTree()) weapon->Reload();
}

FPSWeapon* FPSControl::GetCurrentWeapon() { return Instance() ? Instance()->currentWeapon.get() : nullptr; }

platform::AssetPath FPSControl::GetCurrentWeaponIcon() {
  const FPSWeapon* weapon = GetCurrentWeapon();
  return weapon ? weapon->icon : platform::AssetPath{};
}

int FPSControl::GetTotalAmmoCount() {
  const FPSWeapon* weapon = GetCurrentWeapon();
  return weapon ? weapon->GetClipSize() : 0;
}

int FPSControl::GetCurrentAmmoCount() {
  const FPSWeapon* weapon = GetCurrentWeapon();
  return weapon ? weapon->currentAmmo : 0;
}

// With no weapon in hand the progress is 1, while the ammo counts are 0.
float FPSControl::GetReloadProgress() {
  const FPSWeapon* weapon = GetCurrentWeapon();
  return weapon ? weapon->GetReloadProgress() : 1.0f;
}

// The null test matters because GetCurrentWeapon() can be null too, and two nulls would compare
// equal and raise the event.
void FPSControl::StartReload(FPSWeapon* weap) {
  if (weap && weap == GetCurrentWeapon()) Vessar::OnFPSReload(true);
}

void FPSControl::ReloadComplete(FPSWeapon* weap) {
  if (weap && weap == GetCurrentWeapon()) Vessar::OnFPSReload(false);
}

}  // namespace vessar
