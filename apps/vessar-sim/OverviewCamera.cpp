/*
 * Gives a scene without a main camera one that is placed from the level's measured extent.
 * MeasureLevel grows a box around waypoints and renderers, OverviewPosition backs away until a
 * sphere around that box fits the view, and AddOverviewCameraIfMissing joins the two. It has to
 * run after the scene's objects exist, because the box comes from them.
 */
#include "OverviewCamera.h"

#include <algorithm>
#include <cmath>

#include "paths/PathTD.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace vessar::sim {

using platform::Vec3;

void LevelBounds::Add(const Vec3& point) {
  // The first point replaces both corners. Merging it with the zero defaults would pull the origin
  // into the box of a level far from it.
  if (empty) {
    min = max = point;
    empty = false;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

LevelBounds MeasureLevel(const platform::Engine& engine) {
  LevelBounds bounds;
  for (const PathTD* path : engine.All<PathTD>())
    for (const auto& waypoint : path->wpList)
      if (waypoint) bounds.Add(waypoint->position());
  for (const platform::Renderer* renderer : engine.All<platform::Renderer>())
    bounds.Add(renderer->transform().position());
  return bounds;
}

Vec3 OverviewPosition(const LevelBounds& bounds, float fieldOfView, float aspect) {
  // A small level (or none) is still seen from a sensible height.
  constexpr float kMinRadius = 6.0f;
  const Vec3 center = bounds.empty ? Vec3(0.0f) : bounds.center();
  // Half the diagonal is the radius of the sphere around the box: a flat 30 by 40 level gives 25.
  const float radius = bounds.empty ? kMinRadius : std::max(kMinRadius, glm::length(bounds.max - bounds.min) * 0.5f);
  const float halfV = fieldOfView * 0.5f * platform::kDeg2Rad;
  const float halfH = std::atan(std::tan(halfV) * std::max(aspect, 0.1f));
  // A sphere fits a view of half angle a at radius / sin(a), and the narrower direction decides.
  // Radius 25 with a half angle of 25 degrees gives about 59.2.
  const float distance = radius / std::sin(std::min(halfV, halfH));
  const Vec3 forward = platform::Euler(kOverviewPitch, 0.0f, 0.0f) * platform::Forward();
  return center - forward * distance;
}

platform::SceneObject* AddOverviewCameraIfMissing(platform::Engine& engine) {
  if (platform::Camera::Main(engine)) return nullptr;
  const LevelBounds bounds = MeasureLevel(engine);
  platform::SceneObject* object = engine.CreateObject("Overview Camera");
  auto* camera = object->Add<platform::Camera>();
  camera->fieldOfView = kOverviewFieldOfView;
  camera->isMain = true;
  camera->audioListener = true;
  const Vec3 position = OverviewPosition(bounds, camera->fieldOfView, camera->aspect());
  camera->farClip = std::max(camera->farClip, 4.0f * glm::length(position - bounds.center()));
  object->transform().SetPositionAndRotation(position, platform::Euler(kOverviewPitch, 0.0f, 0.0f));
  return object;
}

}  // namespace vessar::sim
