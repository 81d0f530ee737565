#pragma once
// What an ability does to the units it reaches: damage, stun, slow and damage over time to
// hostile ones, buffs and healing to friendly ones. Perks hold one as a container of bonuses.
#include "core/Dot.h"
#include "core/Slow.h"
#include "platform/FieldList.h"

namespace vessar {

struct AbilityEffect {
  float duration = 0.0f;  // seconds of the stun and of the three buffs
  float damageMin = 0.0f;
  float damageMax = 0.0f;  // 0: no damage
  float stunChance = 0.0f;
  Slow slow;
  Dot dot;
  float damageBuff = 0.0f;
  float rangeBuff = 0.0f;
  float cooldownBuff = 0.0f;
  float HPGainMin = 0.0f;
  float HPGainMax = 0.0f;  // 0: no healing

  // A copy whose slow and damage over time last as long as the effect.
  AbilityEffect Clone() const {
    AbilityEffect copy = *this;
    copy.slow.duration = duration;
    copy.dot.duration = duration;
    return copy;
  }
  // A dot whose interval is not positive never ticks: it is no dot (and its total is no number).
  bool HasDot() const { return dot.interval > 0.0f && dot.GetTotalDamage() > 0.0f; }

  static void DescribeFields(platform::FieldList<AbilityEffect>& f) {
    f.Add("duration", &AbilityEffect::duration, "seconds of the stun and of the buffs").AtLeast(0);
    f.Add("damageMin", &AbilityEffect::damageMin, "least damage dealt to each hostile target");
    f.Add("damageMax", &AbilityEffect::damageMax, "most damage dealt to each hostile target; 0: none");
    f.Add("stunChance", &AbilityEffect::stunChance, "chance (0-1) to stun each hostile target");
    f.Add("slow", &AbilityEffect::slow, "slow applied to hostile targets");
    f.Add("dot", &AbilityEffect::dot, "damage over time applied to hostile targets");
    f.Add("damageBuff", &AbilityEffect::damageBuff, "damage fraction added to friendly targets");
    f.Add("rangeBuff", &AbilityEffect::rangeBuff, "range fraction added to friendly targets");
    f.Add("cooldownBuff", &AbilityEffect::cooldownBuff, "cooldown fraction taken off friendly targets");
    f.Add("HPGainMin", &AbilityEffect::HPGainMin, "least hit points restored to each friendly target");
    f.Add("HPGainMax", &AbilityEffect::HPGainMax, "most hit points restored to each friendly target; 0: none");
  }
};

}  // namespace vessar
