/*
 * Answers questions about the player's energy and target selection through one shared instance
 * pointer. OnCreate and OnDestroy pass that pointer to ManagerInstance, and the static functions
 * test it before reading, so they give false or 0 while it is null.
 */
#include "abilities/AbilityManager.h"

#include <algorithm>

#include "core/ManagerInstance.h"
#include "perks/PerkManager.h"

namespace vessar {

AbilityManager* AbilityManager::instance = nullptr;

void AbilityManager::DescribeFields(platform::FieldList<AbilityManager>& f) {
  f.Add("startWithFullEnergy", &AbilityManager::startWithFullEnergy, "energy starts at fullEnergy");
  f.Add("onlyChargeOnSpawn", &AbilityManager::onlyChargeOnSpawn, "energy charges only while waves spawn");
  f.Add("energyRate", &AbilityManager::energyRate, "energy gained per second");
  f.Add("fullEnergy", &AbilityManager::fullEnergy, "most energy the player can hold").AtLeast(0);
  f.Add("energy", &AbilityManager::energy, "energy the player has");
}

void AbilityManager::OnCreate() { ManagerInstance::Register(instance, *this); }

void AbilityManager::OnDestroy() { ManagerInstance::Unregister(instance, *this); }

bool AbilityManager::IsSelectingTarget() { return instance && instance->isSelectingTarget; }

float AbilityManager::GetEnergy() { return instance ? instance->energy : 0.0f; }

float AbilityManager::GetEnergyFull() {
  return instance ? instance->fullEnergy + PerkManager::GetEnergyCapModifier() : 0.0f;
}

void AbilityManager::GainEnergy(int value) {
  if (!instance) return;
  // The cap includes the perk bonus: at energy 95 and fullEnergy 100, gaining 10 gives 100, but
  // with a bonus of 20 it gives 105.
  instance->energy = std::min(instance->energy + static_cast<float>(value), GetEnergyFull());
}

}  // namespace vessar
