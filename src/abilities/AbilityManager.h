#pragma once
// The player's abilities in a level: the list (clones of the ability database), the energy that
// pays for them and its regeneration, the target selection that follows the pointer until the
// player confirms or cancels, and the delayed effect on the units around the target. Levels
// without abilities have no ability manager; the class-wide operations then report nothing and
// change nothing. The manager is the instance from its Init on (the level's bring-up), not from
// its creation: an unlock before then is only listed by the perk manager.
#include <cstdint>
#include <deque>
#include <source_location>
#include <string>
#include <vector>

#include "abilities/Ability.h"
#include "abilities/AbilityUnits.h"
#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace vessar {

class AbilityManager final : public platform::Component {
  VESSAR_COMPONENT(AbilityManager)

 public:
  std::vector<int> unavailableIDList;
  std::vector<int> availableIDList;
  // Button order. A deque, so that an ability unlocked during play never moves the others
  // (events and cooldowns hold them by address).
  std::deque<Ability> abilityList;
  platform::Ref<platform::Transform> defaultIndicator;
  bool isSelectingTarget = false;
  bool startWithFullEnergy = false;
  bool onlyChargeOnSpawn = false;
  float energyRate = 2.0f;
  float fullEnergy = 100.0f;
  float energy = 0.0f;
  std::uint32_t maskAOE = 0;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static AbilityManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<AbilityManager>(where);
  }

  static void DescribeFields(platform::FieldList<AbilityManager>& f);

  void OnFixedStep() override;
  void OnDestroy() override;

  // Registers, builds the list from the database and the perk unlocks, places the default
  // indicator and the target mask. Runs once.
  void Init();
  bool IsInitialised() const { return init_; }

  static AbilityManager* GetInstance() { return Instance(); }
  static bool IsOn() { return Instance() != nullptr; }
  static std::deque<Ability>* GetAbilityList() { return Instance() ? &Instance()->abilityList : nullptr; }
  static int GetAbilityCount() { return Instance() ? static_cast<int>(Instance()->abilityList.size()) : 0; }
  static int GetAbilityIndex(const Ability* ability);
  static float GetAbilityCurrentCD(int index);
  static bool IsSelectingTarget();
  static float GetEnergy();
  // The cap: fullEnergy plus the perk bonus.
  static float GetEnergyFull();
  // energyRate plus the perk bonus.
  static float GetEnergyRate();
  // energy = min(energy + value, cap); no event.
  static void GainEnergy(int value);
  // An ability unlocked during the level: cloned, initialised, appended and announced, unless
  // one with its ID is listed already or the manager has not initialised yet.
  static void AddNewAbility(const Ability& ability);
  // Starts using the ability at list position `index`: "" on success, else the refusal.
  static std::string SelectAbility(int index, int pointerID = -1);
  // The running target selection ends on its next frame without activating.
  static void ExitSelectingTargetMode();

  // Takes the energy, counts the use and starts the effect; `target` is the picked unit, if any.
  void ActivateAbility(Ability& ability, const platform::Vec3& pos, AbilityUnits::Target target = {});

 private:
  static AbilityManager* Ready();
  platform::Routine SelectTargetRoutine(Ability* ability, std::uint64_t selection);
  platform::Routine ApplyAbilityEffect(Ability* ability, platform::Vec3 pos, AbilityUnits::Target target);
  // Hides the marker, clears the mode and announces its end.
  void EndSelection(platform::Transform* marker);

  bool init_ = false;
  // Each selection's number: a routine whose number is no longer the latest has been replaced.
  std::uint64_t selection_ = 0;
  platform::RoutineHandle selectionRoutine_{};
  platform::Ref<platform::Transform> selectionMarker_;
  std::vector<AbilityUnits::Target> hostile_;
  std::vector<AbilityUnits::Target> friendly_;
};

}  // namespace vessar
