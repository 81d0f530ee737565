/*
 * Turns the waypoint list into sections and answers what to walk, and how far, from them. Init
 * registers a sub-path on each platform lying between two waypoints and keeps its index in the
 * section. From then on the platform is asked for its current route at each query, so a rerouted
 * crossing shows up here without a rebuild. Before Init the queries treat each waypoint as a plain
 * point.
 */
#include "paths/PathTD.h"

#include <algorithm>

#include "core/Vessar.h"
#include "paths/PathLine.h"
#include "paths/PlatformTD.h"
#include "platform/Log.h"

namespace vessar {

using platform::Transform;
using platform::Vec3;

void PathTD::DescribeFields(platform::FieldList<PathTD>& f) {
  f.Add("isLinearPath", &PathTD::isLinearPath, "no waypoint is a platform; set by the game");
  f.Add("wpList", &PathTD::wpList, "the waypoints in order: the first is the spawn point, the last the destination").MinEntries(2);
  f.Add("createPathLine", &PathTD::createPathLine, "draw the path line when the level starts");
  f.Add("dynamicOffset", &PathTD::dynamicOffset, "half-width of the random sideways offset of each creep").AtLeast(0);
  f.Add("loop", &PathTD::loop, "creeps that reach the destination start over at loopPoint instead of leaving");
  f.Add("loopPoint", &PathTD::loopPoint, "waypoint index where looping creeps resume").AtLeast(0);
  f.Add("showGizmo", &PathTD::showGizmo, "editor aid: draw the path in the editor");
  f.Add("gizmoColor", &PathTD::gizmoColor, "colour of that editor drawing");
}

// Sections and waypoints share their index, so the list must not change afterwards. Each run adds
// sub-paths to the platforms, which is why one run per path is the rule.
void PathTD::Init() {
  wpSectionList.clear();
  // Waypoints that are none are dropped, so that neighbours are taken from the compacted list.
  std::erase_if(wpList, [](const platform::Ref<Transform>& wp) { return !wp; });
  for (std::size_t i = 0; i < wpList.size(); ++i) {
    WPSection section;
    section.waypointT = wpList[i];
    platform::SceneObject& wpObject = wpList[i]->object();
    // The layer is tested first; a PlatformTD on an object of another layer is walked as a plain
    // point.
    PlatformTD* platformTD = wpObject.layer() == Vessar::GetLayerPlatform() ? wpObject.Get<PlatformTD>() : nullptr;
    if (platformTD && (i == 0 || i + 1 == wpList.size())) {
      // A platform needs a waypoint on each side to be crossed; walked as a plain point instead.
      platform::Log::Warning(fmt::format("path '{}': platform '{}' is the first or last waypoint", object().name, wpObject.name));
      platformTD = nullptr;
    }
    if (platformTD) {
      section.isPlatform = true;
      section.platform = platformTD;
      // Both neighbours exist here, because a platform in first or last place was turned into a
      // plain point above.
      section.pathIDOnPlatform =
          platformTD->AddSubPath(*this, static_cast<int>(i), wpList[i - 1].get(), wpList[i + 1].get());
      isLinearPath = false;
    }
    wpSectionList.push_back(std::move(section));
  }
  // With 5 waypoints a loopPoint of 9 becomes 4, the destination itself.
  if (loop) loopPoint = std::min(GetPathWPCount() - 1, loopPoint);
}

void PathTD::OnFirstTick() {
  if (createPathLine) PathLine::Create(*this);
}

Route PathTD::GetWPSectionPath(int ID) const {
  if (ID < 0 || ID >= GetPathWPCount()) return EmptyRoute();
  const auto index = static_cast<std::size_t>(ID);
  if (index < wpSectionList.size() && wpSectionList[index].isPlatform) {
    PlatformTD* platformTD = wpSectionList[index].platform.get();
    return platformTD ? platformTD->GetSubPathPath(wpSectionList[index].pathIDOnPlatform) : EmptyRoute();
  }
  const Transform* wp = wpList[index].get();
  if (!wp) return EmptyRoute();
  if (index >= wpSectionList.size()) return MakeRoute({wp->position()});
  const WPSection& section = wpSectionList[index];
  // The first request finds no route and makes one; later ones share it until the waypoint's
  // version changes. A moved waypoint gets a new list, so a creep holding the old one is not
  // disturbed.
  if (!section.waypointRoute || section.waypointVersion != wp->version()) {
    section.waypointRoute = MakeRoute({wp->position()});
    section.waypointVersion = wp->version();
  }
  return section.waypointRoute;
}

Transform* PathTD::GetSpawnPoint() const { return wpList.empty() ? nullptr : wpList.front().get(); }

// Starts at waypoint wpID - 1 and adds each leg up to the last waypoint; a wpID below 1 counts as
// 1. With plain waypoints at x = 0, 10 and 25, wpID 1 gives 25 and wpID 2 gives 15.
float PathTD::GetPathDistance(int wpID) const {
  const int count = GetPathWPCount();
  wpID = std::max(1, wpID);
  if (count == 0 || wpID - 1 >= count) return 0.0f;
  const Transform* start = wpList[static_cast<std::size_t>(wpID - 1)].get();
  if (!start) return 0.0f;
  Vec3 current = start->position();
  float sum = 0.0f;
  for (int i = wpID; i < count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const bool platformSection = index < wpSectionList.size() && wpSectionList[index].isPlatform;
    if (!platformSection) {
      const Transform* wp = wpList[index].get();
      if (!wp) continue;
      sum += platform::Distance(current, wp->position());
      current = wp->position();
      continue;
    }
    const Route route = GetWPSectionPath(i);
    // Without a route, current stays before the platform, so the next leg is measured straight
    // across it.
    if (route->empty()) continue;
    sum += platform::Distance(current, route->front());
    for (std::size_t k = 1; k < route->size(); ++k) sum += platform::Distance((*route)[k - 1], (*route)[k]);
    current = route->back();
  }
  return sum;
}

}  // namespace vessar
