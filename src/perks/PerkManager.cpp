#include "perks/PerkManager.h"

#include "core/ManagerInstance.h"

namespace vessar {

void PerkManager::OnCreate() {
  ManagerInstance::Register(*this, ManagerInstance::SameEngine::KeepFirst);
}

void PerkManager::OnDestroy() { ManagerInstance::Unregister(*this); }

}  // namespace vessar
