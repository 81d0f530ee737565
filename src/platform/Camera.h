#pragma once
// A perspective camera looking along its transform's forward axis (z), with y up. Screen
// points are in pixels with the origin at the bottom-left corner, for the engine's screen size.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace vessar::platform {

class Camera final : public Component {
  VESSAR_COMPONENT(Camera)
  VESSAR_LIVE_LIST(Camera)

 public:
  static void DescribeFields(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView, "vertical field of view in degrees").Above(0).AtMost(179);
    f.Add("nearClip", &Camera::nearClip, "nearest distance drawn").Above(0);
    f.Add("farClip", &Camera::farClip, "farthest distance drawn").Above(0);
    f.Add("isMain", &Camera::isMain, "the camera the player looks through");
    f.Add("audioListener", &Camera::audioListener, "sounds are heard from this camera");
    f.Add("backgroundColor", &Camera::backgroundColor, "what the picture is cleared to");
    f.Add("stars", &Camera::stars, "a star field is drawn behind the scene");
  }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  // main() picks among the cameras marked so; switch the flags to hand the view over.
  bool isMain = false;
  // The listener the audio mix is heard from (see Listener()).
  bool audioListener = false;
  // What the front end clears the picture to (a daylight sky unless set), and whether it draws
  // a star field behind the scene.
  Color backgroundColor{0.55f, 0.74f, 0.92f, 1.0f};
  bool stars = false;

  // The first camera of the engine, in creation order, that is active, enabled and marked
  // isMain; null when there is none.
  static Camera* Main(const Engine& engine);
  // The first active, enabled camera with audioListener set.
  static Camera* Listener(const Engine& engine);
  // Active and enabled cameras of an engine, in creation order (engine.Live<Camera>() walks
  // them without a copy).
  static std::vector<Camera*> AllCameras(const Engine& engine);

  float aspect() const;
  // Ray from the near plane through the screen point (x, y in pixels; z ignored), unit direction.
  Ray ScreenToRay(const Vec3& screen) const;
  // (x, y) in pixels and z = distance in front of the camera along its forward axis. Points
  // behind the camera (z < 0) come out mirrored, as the projection does.
  Vec3 WorldToScreen(const Vec3& world) const;
  // The world point at screen (x, y) and distance z along the forward axis.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

 private:
  float TanHalfFov() const;
};

}  // namespace vessar::platform
