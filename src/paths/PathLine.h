#pragma once
// The path drawn in the level: a marker at every waypoint and at each platform's entry and exit
// node, a line from each section's exit to the next one's entry, and across each platform a line
// along the sub-path's current route, redrawn whenever that route changes.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/LineRenderer.h"
#include "platform/Ref.h"

namespace vessar {

class PathTD;
class SubPath;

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

  void OnActivate() override;

  // The line across the platform of section `wpID`; none for a plain waypoint.
  platform::LineRenderer* GetRouteLine(int wpID) const;

 private:
  void OnPathChanged(SubPath& platformSubPath);
  static void DrawRoute(platform::LineRenderer& line, const SubPath& sub);

  struct Crossing {
    int wpID = 0;
    const SubPath* sub = nullptr;
    platform::Ref<platform::LineRenderer> line;
  };
  std::vector<Crossing> crossings_;
};

}  // namespace vessar
