/*
 * Gives the first-person mode its access to towers and turns a weapon's trigger pull into pooled
 * shots. BringUp must run before the mode fires, since it registers the link under the FPSWorld
 * interface.
 */
#include "game/FPSWorldLink.h"

#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "platform/Engine.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/UnitTower.h"

namespace vessar {

platform::SceneObject& FPSWorldLink::TowerObject(UnitTower& tower) const { return tower.object(); }

int FPSWorldLink::TowerWeaponID(const UnitTower& tower) const { return tower.FPSWeaponID; }

int FPSWorldLink::FireShot(FPSWeapon& weapon) {
  platform::SceneObject* shotTemplate = weapon.GetShootObject();
  if (!shotTemplate) return 0;
  // One attack per trigger pull, whatever the number of muzzles.
  SharedAttack attack = MakeSharedAttack();
  // Each shot of this pull gets this same attack, so they share its source weapon.
  attack->srcWeapon = &weapon;
  int fired = 0;
  for (const platform::Ref<platform::Transform>& muzzle : weapon.shootPoints) {
    platform::Transform* sp = muzzle.get();
    // A muzzle that no longer exists is skipped: three muzzles with one gone can return at most 2.
    if (!sp) continue;
    platform::SceneObject* shot = ObjectPoolManager::Spawn(shotTemplate, sp->position(), sp->rotation());
    ShootObject* so = shot ? shot->Get<ShootObject>() : nullptr;
    if (!so) continue;
    so->ShootFPS(attack, sp);
    ++fired;
  }
  return fired;
}

void FPSWorldLink::BringUp(platform::Engine& engine) {
  // Registered before Init, so the control can already find the link while it initialises.
  GameContext::Of(engine).SetInstance<FPSWorld>(&engine.State<FPSWorldLink>());
  if (auto* control = engine.First<FPSControl>(/*includeInactive=*/true)) control->Init();
}

}  // namespace vessar
