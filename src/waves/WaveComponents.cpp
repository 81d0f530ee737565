/*
 * Enters the wave code's component and record types in the global field registry and hooks the
 * play check's warnings into level bring-up.
 */
#include "waves/WaveComponents.h"

#include "core/LevelBringUp.h"
#include "platform/FieldRegistry.h"
#include "waves/CreepDB.h"
#include "waves/PlayCheck.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"

namespace vessar {

void RegisterWaveComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<UnitCreep>();
  registry.RegisterComponent<SpawnManager>();
  registry.RegisterComponent<CreepDB>();
  // These are values held inside other types, such as the SubWave list in a Wave, so each is
  // entered as a record.
  registry.RegisterRecord<Wave>("Wave");
  registry.RegisterRecord<SubWave>("SubWave");
  registry.RegisterRecord<WaveGenerator>("WaveGenerator");
  registry.RegisterRecord<ProceduralVariable>("ProceduralVariable");
  registry.RegisterRecord<ProceduralUnitSetting>("ProceduralUnitSetting");
  LevelBringUp::Add(LevelBringUp::kPlayCheck, "play check", PlayCheck::LogWarnings);
}

}  // namespace vessar
