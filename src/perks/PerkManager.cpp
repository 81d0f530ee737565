#include "perks/PerkManager.h"

namespace vessar {

PerkManager* PerkManager::instance = nullptr;

void PerkManager::OnCreate() {
  if (!instance) instance = this;
}

void PerkManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace vessar
