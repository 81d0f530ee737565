/*
 * Draws a path as markers and lines in the scene and keeps the lines across platforms in step with
 * the routes. Create makes the holder object and calls Build, which walks the waypoint list in
 * order, joining each drawn waypoint to the one before it and recording a crossing for each
 * platform line. From then on the route-changed event drives the redraws: the handler looks up the
 * crossing of the reported sub-path and DrawRoute replaces that line's points.
 */
#include "paths/PathLine.h"

#include "paths/NodeTD.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "paths/SubPath.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar {

using platform::SceneObject;
using platform::Vec3;

namespace {

// Takes points in world space. A renderer that draws in local space gets them converted through
// its own transform, so both kinds show the line in the same place.
void SetLine(platform::LineRenderer& renderer, const std::vector<Vec3>& points) {
  const bool world = renderer.useWorldSpace;
  const platform::Transform& t = renderer.transform();
  std::vector<Vec3> local;
  local.reserve(points.size());
  for (const Vec3& p : points) local.push_back(world ? p : t.ToLocalPoint(p));
  renderer.SetPositions(std::move(local));
}

}  // namespace

void PathLine::DescribeFields(platform::FieldList<PathLine>& f) { f.Add("path", &PathLine::path, "the path whose line this is"); }

PathLine* PathLine::Create(PathTD& path) {
  SceneObject* holder = path.engine().CreateObject("PathLine", &path.transform());
  holder->transform().SetPosition(path.transform().position());
  auto* line = holder->Add<PathLine>();
  line->path = &path;
  line->Build();
  return line;
}

void PathLine::OnActivate() { Listen(SubPath::onPathChangedE(), &PathLine::OnPathChanged); }

void PathLine::Build() {
  PathTD* p = path.get();
  if (!p) return;
  platform::Engine& engine = this->engine();
  SceneObject* lineTemplate = platform::Resources::LoadTemplate(engine, kLineTemplate);
  SceneObject* pointTemplate = platform::Resources::LoadTemplate(engine, kPointTemplate);
  if (!lineTemplate || !pointTemplate) {
    platform::Log::Warning(fmt::format("PathLine: templates {} and {} are needed to draw the path of '{}'",
                                       kLineTemplate, kPointTemplate, p->object().name));
    return;
  }

  platform::Transform* parent = &transform();
  const platform::Quat rotation = platform::Identity();
  auto lineFrom = [&](const Vec3& at) -> platform::LineRenderer* {
    SceneObject* lineObject = engine.Instantiate(*lineTemplate, at, rotation, parent);
    return lineObject ? lineObject->FindInChildren<platform::LineRenderer>() : nullptr;
  };
  crossings_.clear();
  bool hasPrevious = false;
  Vec3 previousExit{0.0f};
  for (std::size_t i = 0; i < p->wpList.size(); ++i) {
    const platform::Transform* wp = p->wpList[i].get();
    if (!wp) continue;
    Vec3 entry = wp->position();
    Vec3 exit = entry;
    // The section list may be shorter than the waypoint list, being empty until Init has run; such
    // a waypoint is drawn as a plain one.
    const WPSection* section = i < p->wpSectionList.size() ? &p->wpSectionList[i] : nullptr;
    PlatformTD* platformTD = section && section->isPlatform ? section->platform.get() : nullptr;
    if (platformTD) {
      // The grid and its entry and exit nodes exist once the platform's route is first asked for.
      platformTD->GetSubPathPath(section->pathIDOnPlatform);
      const SubPath* sub = platformTD->GetSubPath(section->pathIDOnPlatform);
      if (!sub || !sub->startN || !sub->endN) continue;  // no walkable node: nothing to draw across
      entry = sub->startN->pos;
      exit = sub->endN->pos;
      engine.Instantiate(*pointTemplate, entry, rotation, parent);
      engine.Instantiate(*pointTemplate, exit, rotation, parent);
      if (platform::LineRenderer* across = lineFrom(entry)) {
        DrawRoute(*across, *sub);
        crossings_.push_back({static_cast<int>(i), sub, across});
      }
    } else {
      engine.Instantiate(*pointTemplate, entry, rotation, parent);
    }
    // For waypoints A, platform P and B this draws A to P's entry, then P's exit to B. A skipped
    // waypoint leaves previousExit alone, so the next line starts from the last one drawn.
    if (hasPrevious) {
      if (platform::LineRenderer* renderer = lineFrom(previousExit)) SetLine(*renderer, {previousExit, entry});
    }
    previousExit = exit;
    hasPrevious = true;
  }
}

// Reads startN and endN unchecked: Build draws and records a crossing only where the sub-path has
// both nodes.
void PathLine::DrawRoute(platform::LineRenderer& line, const SubPath& sub) {
  const Route& route = sub.path;
  // No way across (every route walled off): no line to follow.
  if (RouteSize(route) == 0) {
    line.SetPositionCount(0);
    return;
  }
  // From the entry node along the route to the exit node; before the first search the route is
  // a single placeholder point.
  std::vector<Vec3> points;
  points.reserve(route->size() + 2);
  points.push_back(sub.startN->pos);
  for (const Vec3& p : *route) {
    // Repeated points would give segments without length. A route S, A, E between entry S and exit
    // E stays three points instead of becoming S, S, A, E, E.
    if (p != points.back()) points.push_back(p);
  }
  if (points.back() != sub.endN->pos) points.push_back(sub.endN->pos);
  SetLine(line, points);
}

// The event is shared by all sub-paths, so those of other paths arrive here too and match no
// crossing.
void PathLine::OnPathChanged(SubPath& platformSubPath) {
  for (Crossing& c : crossings_) {
    if (c.sub != &platformSubPath) continue;
    if (platform::LineRenderer* line = c.line.get()) DrawRoute(*line, platformSubPath);
  }
}

platform::LineRenderer* PathLine::GetRouteLine(int wpID) const {
  for (const Crossing& c : crossings_)
    if (c.wpID == wpID) return c.line.get();
  return nullptr;
}

}  // namespace vessar
