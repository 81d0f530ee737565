#pragma once
// What the level's rules ask of the perks: the bonuses that bought perks add to the player's life
// and resources. The perk manager (src/perks, a folder above this one) registers itself in the
// game context as the implementer; without one every bonus is none.
#include <vector>

#include "core/GameContext.h"

namespace vessar {

class PerkBonuses {
 public:
  // The implementer registered in the engine's context, or null.
  static const PerkBonuses* Of(platform::Engine& engine) { return GameContext::Of(engine).Instance<PerkBonuses>(); }

  virtual int LifeCapBonus() const = 0;
  virtual float LifeRegenBonus() const = 0;
  // One entry per resource kind (may be shorter: a missing entry is no bonus).
  virtual std::vector<float> ResourceGainBonus() const = 0;
  virtual std::vector<float> ResourceRegenBonus() const = 0;

 protected:
  ~PerkBonuses() = default;
};

}  // namespace vessar
