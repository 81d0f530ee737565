/*
 * Ties the shared instance pointer to the component's lifetime: creation registers it and
 * destruction unregisters it.
 */
#include "perks/PerkManager.h"

#include "core/ManagerInstance.h"

namespace vessar {

PerkManager* PerkManager::instance = nullptr;

void PerkManager::OnCreate() {
  ManagerInstance::Register(instance, *this, ManagerInstance::SameEngine::KeepFirst);
}

void PerkManager::OnDestroy() { ManagerInstance::Unregister(instance, *this); }

}  // namespace vessar
