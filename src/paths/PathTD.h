#pragma once
// A path that creeps walk: waypoints placed in the level, from the spawn point (waypoint 0) to
// the destination (the last one). A waypoint may be a build platform, crossed along the route
// of the platform's sub-path for this path.
#include <cstdint>
#include <vector>

#include "paths/Route.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace vessar {

class PlatformTD;

// What a creep walks to reach one waypoint.
struct WPSection {
  platform::Ref<platform::Transform> waypointT;
  bool isPlatform = false;
  platform::Ref<PlatformTD> platform;
  int pathIDOnPlatform = 0;  // index of this path's sub-path on the platform
  // The one-point route to a plain waypoint, kept while the waypoint stays where it was: every
  // creep entering the section asks for it, and a new list each time would allocate.
  mutable Route waypointRoute;
  mutable std::uint32_t waypointVersion = 0;
};

class PathTD final : public platform::Component {
  VESSAR_COMPONENT(PathTD)

 public:
  bool isLinearPath = true;
  std::vector<platform::Ref<platform::Transform>> wpList;
  std::vector<WPSection> wpSectionList;  // built by Init
  bool createPathLine = true;
  float dynamicOffset = 1.0f;
  bool loop = false;
  int loopPoint = 0;
  bool showGizmo = true;
  platform::Color gizmoColor{0.0f, 0.0f, 1.0f, 1.0f};

  static void DescribeFields(platform::FieldList<PathTD>& f);

  void OnFirstTick() override;

  // Builds the sections; once per path at level start.
  void Init();
  // Route of section ID: a one-point list at a plain waypoint. Empty when there is none.
  Route GetWPSectionPath(int ID) const;
  // Waypoint 0; none on a path without waypoints.
  platform::Transform* GetSpawnPoint() const;
  int GetPathWPCount() const { return static_cast<int>(wpList.size()); }
  int GetLoopPoint() const { return loopPoint; }
  bool IsLinearPath() const { return isLinearPath; }
  // Length from waypoint wpID - 1 to the destination along the current routes.
  float GetPathDistance(int wpID = 1) const;
};

}  // namespace vessar
