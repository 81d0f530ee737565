/*
 * Keeps two integers for each won scene, a cleared flag and the best life, under keys built from
 * its name.
 */
#include "core/LevelProgress.h"

#include <algorithm>

#include "platform/KeyValueStore.h"

namespace vessar {

void LevelProgress::Record(platform::KeyValueStore& store, const std::string& scene, bool won, int lifeLeft) {
  if (!won || scene.empty()) return;
  // BestLife gives -1 before the first win, so winning with 0 life stores 0; later, 4 against a
  // best of 7 keeps 7.
  const int best = std::max(BestLife(store, scene), lifeLeft);
  // Both in one transaction: a level is never cleared without its result.
  store.SetInts({{ClearedKey(scene), 1}, {BestLifeKey(scene), best}});
}

bool LevelProgress::IsCleared(const platform::KeyValueStore& store, const std::string& scene) {
  return store.GetInt(ClearedKey(scene), 0) != 0;
}

int LevelProgress::BestLife(const platform::KeyValueStore& store, const std::string& scene) {
  return IsCleared(store, scene) ? store.GetInt(BestLifeKey(scene), 0) : -1;
}

}  // namespace vessar
