/*
 * Registers component types at once and queues bring-up steps that run later, when a level
 * supplies its engine. The steps load the databases, put the perk and ability links in the
 * engine's game context, and start the first-person mode. Each step is filed under a named
 * LevelBringUp stage.
 */
#include "game/GameComponents.h"

#include "abilities/AbilityComponents.h"
#include "abilities/AbilityDB.h"
#include "core/CoreComponents.h"
#include "core/GameContext.h"
#include "core/LevelBringUp.h"
#include "core/Vessar.h"
#include "fps/FPSComponents.h"
#include "fps/FPSWeaponDB.h"
#include "game/AbilityUnitLinks.h"
#include "game/FPSWorldLink.h"
#include "game/PerkLinks.h"
#include "paths/PathComponents.h"
#include "perks/PerkComponents.h"
#include "perks/PerkDB.h"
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
  LevelBringUp::Add(LevelBringUp::kDatabases, "databases", [](platform::Engine&) {
    // The loaders are passed as functions, so the hub needs no knowledge of the folders that own
    // them.
    Vessar::InitDB(TowerDB::Load, FPSWeaponDB::Load, AbilityDB::Load, PerkDB::Load);
  });
  // The perks and abilities reach the units, managers and databases above them through these.
  LevelBringUp::Add(LevelBringUp::kLinks, "links", [](platform::Engine& engine) {
    GameContext& context = GameContext::Of(engine);
    // Each link is stored under its interface type, which is the key that lower folders must use
    // to look it up.
    context.SetInstance<PerkTargets>(&engine.State<PerkLinks>());
    context.SetInstance<AbilityUnits>(&engine.State<AbilityUnitLinks>());
  });
  LevelBringUp::Add(LevelBringUp::kFirstPerson, "first-person", FPSWorldLink::BringUp);
}

}  // namespace vessar
