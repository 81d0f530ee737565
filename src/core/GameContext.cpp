#include "core/GameContext.h"

#include <atomic>

namespace vessar {

int GameContext::NextInstanceSlot() {
  // Types may take their first slot on two threads at once.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vessar
