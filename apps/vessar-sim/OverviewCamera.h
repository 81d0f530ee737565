#pragma once
// A scene without a camera still has to be seen (and clicked into): the runner gives it a camera
// that looks down on the whole level from the south. Both programs add it, so a level plays the
// same with and without a window.
#include "platform/Math.h"

namespace vessar::platform {
class Engine;
class SceneObject;
}  // namespace vessar::platform

namespace vessar::sim {

struct LevelBounds {
  platform::Vec3 min{0.0f};
  platform::Vec3 max{0.0f};
  bool empty = true;

  void Add(const platform::Vec3& point);
  platform::Vec3 center() const { return (min + max) * 0.5f; }
};

// The waypoints of every path and the position of every renderer in the scene.
LevelBounds MeasureLevel(const platform::Engine& engine);

// Where an overview camera with this vertical field of view stands so that the bounds fill the
// screen's aspect: pitched down by kOverviewPitch degrees, facing north (+z).
platform::Vec3 OverviewPosition(const LevelBounds& bounds, float fieldOfView, float aspect);
inline constexpr float kOverviewPitch = 55.0f;
inline constexpr float kOverviewFieldOfView = 50.0f;

// Adds "Overview Camera" (main, audio listener) when the scene has no main camera; null otherwise.
platform::SceneObject* AddOverviewCameraIfMissing(platform::Engine& engine);

}  // namespace vessar::sim
