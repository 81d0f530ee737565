#include "paths/BuildManager.h"

namespace vessar {

float BuildManager::GetGridSize() { return kDefaultGridSize; }

}  // namespace vessar
