#pragma once
// The path drawn in the level: a marker at every waypoint and a line from each waypoint to the
// next. Across a platform no line is drawn, because the route there changes during play; the
// path indicator shows it instead.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"

namespace vessar {

class PathTD;

class PathLine final : public platform::Component {
  VESSAR_COMPONENT(PathLine)

 public:
  static constexpr const char* kLineTemplate = "ScenePrefab/PathLine";
  static constexpr const char* kPointTemplate = "ScenePrefab/PathPoint";

  platform::Ref<PathTD> path;

  static void DescribeFields(platform::FieldList<PathLine>& f);

  // Creates the object "PathLine" under the path's object, at the path's position, and builds
  // the markers and lines under it.
  static PathLine* Create(PathTD& path);
  void Build();
};

}  // namespace vessar
