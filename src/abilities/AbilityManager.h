#pragma once
// The player's abilities and the energy that pays for them. Levels without abilities have no
// ability manager; the class-wide operations below then report nothing and change nothing.
#include <source_location>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class AbilityManager final : public platform::Component {
  VESSAR_COMPONENT(AbilityManager)

 public:
  bool isSelectingTarget = false;
  bool startWithFullEnergy = false;
  bool onlyChargeOnSpawn = false;
  float energyRate = 2.0f;
  float fullEnergy = 100.0f;
  float energy = 0.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static AbilityManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<AbilityManager>(where);
  }

  static void DescribeFields(platform::FieldList<AbilityManager>& f);

  void OnCreate() override;
  void OnDestroy() override;

  static AbilityManager* GetInstance() { return Instance(); }
  static bool IsOn() { return Instance() != nullptr; }
  static bool IsSelectingTarget();
  static float GetEnergy();
  // The cap: fullEnergy plus the perk bonus.
  static float GetEnergyFull();
  // energy = min(energy + value, cap); no event.
  static void GainEnergy(int value);
};

}  // namespace vessar
