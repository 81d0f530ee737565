#include "game/GameComponents.h"

#include "abilities/AbilityComponents.h"
#include "core/CoreComponents.h"
#include "core/LevelBringUp.h"
#include "core/Vessar.h"
#include "fps/FPSComponents.h"
#include "fps/FPSWeaponDB.h"
#include "game/FPSWorldLink.h"
#include "paths/PathComponents.h"
#include "perks/PerkComponents.h"
#include "presentation/PresentationComponents.h"
#include "ui/UIComponents.h"
#include "units/CombatComponents.h"
#include "units/TowerDB.h"
#include "waves/WaveComponents.h"

namespace vessar {

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterCombatComponents();
  RegisterWaveComponents();
  RegisterPathComponents();
  RegisterAbilityComponents();
  RegisterPerkComponents();
  RegisterFPSComponents();
  RegisterPresentationComponents();
  RegisterUIComponents();
  // The hub keeps the databases' lists; the databases themselves live beside their records.
  LevelBringUp::Add(LevelBringUp::kDatabases, "databases",
                    [](platform::Engine&) { Vessar::InitDB(TowerDB::Load, FPSWeaponDB::Load); });
  LevelBringUp::Add(LevelBringUp::kFirstPerson, "first-person", FPSWorldLink::BringUp);
}

}  // namespace vessar
