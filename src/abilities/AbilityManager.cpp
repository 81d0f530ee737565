#include "abilities/AbilityManager.h"

#include <algorithm>

#include "core/ManagerInstance.h"
#include "perks/PerkManager.h"

namespace vessar {

void AbilityManager::DescribeFields(platform::FieldList<AbilityManager>& f) {
  f.Add("startWithFullEnergy", &AbilityManager::startWithFullEnergy, "energy starts at fullEnergy");
  f.Add("onlyChargeOnSpawn", &AbilityManager::onlyChargeOnSpawn, "energy charges only while waves spawn");
  f.Add("energyRate", &AbilityManager::energyRate, "energy gained per second");
  f.Add("fullEnergy", &AbilityManager::fullEnergy, "most energy the player can hold").AtLeast(0);
  f.Add("energy", &AbilityManager::energy, "energy the player has");
}

void AbilityManager::OnCreate() { ManagerInstance::Register(*this); }

void AbilityManager::OnDestroy() { ManagerInstance::Unregister(*this); }

bool AbilityManager::IsSelectingTarget() { return Instance() && Instance()->isSelectingTarget; }

float AbilityManager::GetEnergy() { return Instance() ? Instance()->energy : 0.0f; }

float AbilityManager::GetEnergyFull() {
  return Instance() ? Instance()->fullEnergy + PerkManager::GetEnergyCapModifier() : 0.0f;
}

void AbilityManager::GainEnergy(int value) {
  if (!Instance()) return;
  Instance()->energy = std::min(Instance()->energy + static_cast<float>(value), GetEnergyFull());
}

}  // namespace vessar
