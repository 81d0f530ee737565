#include "perks/PerkManager.h"

#include "core/GameContext.h"
#include "core/ManagerInstance.h"

namespace vessar {

void PerkManager::OnCreate() {
  if (ManagerInstance::Register(*this, ManagerInstance::SameEngine::KeepFirst))
    GameContext::Of(engine()).SetInstance<PerkBonuses>(this);
}

void PerkManager::OnDestroy() {
  ManagerInstance::Unregister(*this);
  GameContext& context = GameContext::Of(engine());
  if (context.Instance<PerkBonuses>() == this) context.SetInstance<PerkBonuses>(nullptr);
}

}  // namespace vessar
