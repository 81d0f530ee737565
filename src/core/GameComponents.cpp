/*
 * Gathers the registration functions of the combat, path and wave folders into one call.
 */
#include "core/GameComponents.h"

#include "paths/PathComponents.h"
#include "units/CombatComponents.h"
#include "waves/WaveComponents.h"

namespace vessar {

void RegisterGameComponents() {
  RegisterCombatComponents();
  RegisterPathComponents();
  RegisterWaveComponents();
}

}  // namespace vessar
