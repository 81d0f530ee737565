#pragma once
// What a build-point check found: the tile, its platform and which tower types may go there.
#include <vector>

#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vessar {

class PlatformTD;

enum class TileStatus { NoPlatform = 0, Available = 1, Unavailable = 2, Blocked = 3, NotInBuildPhase = 4 };

struct BuildInfo {
  TileStatus status = TileStatus::Available;
  platform::Vec3 position{0.0f};  // centre of the tile
  platform::Ref<PlatformTD> platform;
  // Indices into the build manager's tower list, not prefabIDs.
  std::vector<int> availableTowerIDList;
  // The tile's cell on its platform, and the platform's node versions when checked; a build
  // re-checks them before spending.
  int cell = -1;
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::TileStatus, "NoPlatform", "Available", "Unavailable", "Blocked", "NotInBuildPhase")
