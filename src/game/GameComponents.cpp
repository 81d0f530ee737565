#include "game/GameComponents.h"

#include "abilities/AbilityComponents.h"
#include "core/CoreComponents.h"
#include "fps/FPSComponents.h"
#include "paths/PathComponents.h"
#include "perks/PerkComponents.h"
#include "presentation/PresentationComponents.h"
#include "ui/UIComponents.h"
#include "units/CombatComponents.h"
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
}

}  // namespace vessar
