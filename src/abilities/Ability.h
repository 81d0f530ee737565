#pragma once
// One player ability as authored in the ability database, and the level's clone of it: its
// price in energy, its cooldown and usage limit, how it is aimed and the effect it applies.
// The ability manager works on clones only, so cooldown and use counts belong to the level.
#include <string>

#include "core/AbilityEffect.h"
#include "core/VessarItem.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

class Ability : public VessarItem {
 public:
  enum class _TargetType { Hostile = 0, Friendly = 1, Hybrid = 2 };

  bool disableInAbilityManager = false;
  int cost = 10;
  float cooldown = 10.0f;
  float currentCD = 0.0f;
  bool requireTargetSelection = true;
  bool singleUnitTargeting = false;
  _TargetType targetType = _TargetType::Hostile;
  int maxUseCount = -1;  // 0 or less: unlimited
  int usedCount = 0;
  int usedRemained = 0;
  bool useDefaultEffect = true;
  AbilityEffect effect;
  float aoeRadius = 2.0f;
  float effectDelay = 0.25f;
  platform::Ref<platform::Transform> indicator;
  platform::Ref<platform::SceneObject> effectObj;
  bool destroyEffectObj = true;
  float destroyEffectDuration = 1.5f;
  bool useCustomDesp = false;
  std::string desp;

  static void DescribeFields(platform::FieldList<Ability>& f);

  // Uses left follow the limit; an indicator template becomes this level's own instance under
  // `parent` (the ability manager's transform).
  void Init(platform::Transform* parent);
  // "" when the ability can be used now, else the reason.
  std::string IsAvailable() const;
  float GetCost() const;
  float GetCooldown() const;
  float GetAOERadius() const;
  AbilityEffect GetActiveEffect() const;
  std::string GetDesp() const;
  // Counts the use, starts the cooldown on `runner` (the ability manager) and spawns the
  // effect object at `pos`.
  void Activate(const platform::Vec3& pos, platform::Component& runner);
  Ability Clone() const;

 private:
  platform::Routine CooldownRoutine(platform::Engine& engine);
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::Ability::_TargetType, "Hostile", "Friendly", "Hybrid")
