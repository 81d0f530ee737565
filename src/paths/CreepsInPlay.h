#pragma once
// What building asks of the waves: how many creeps are in play (spawned and neither killed nor
// arrived yet), for levels that allow no building then. The spawn manager (src/waves, a folder
// above this one) registers itself in the game context as the implementer; without one none are.
#include "core/GameContext.h"

namespace vessar {

class CreepsInPlay {
 public:
  // The implementer registered in the engine's context, or null.
  static const CreepsInPlay* Of(platform::Engine& engine) { return GameContext::Of(engine).Instance<CreepsInPlay>(); }

  virtual int ActiveCreepCount() const = 0;

 protected:
  ~CreepsInPlay() = default;
};

}  // namespace vessar
