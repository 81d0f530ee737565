#pragma once
// The strategy camera: a rig (the pivot this component sits on, whose position is the point
// looked at and whose rotation holds pitch and yaw) with the main camera as a child on its local
// z axis, the (negative) local z being the zoom distance. Pans by one-finger drag with inertia,
// keys and screen edges; zooms by pinch with inertia and the wheel; turns by two-finger drag and
// right-mouse drag; keeps to a rectangle of the ground. At start, and whenever the window changes
// shape, it backs the camera off until every path's waypoints (spawns and destinations among them)
// are in view, never nearer than authored. It also runs the screen-blur fades of the
// pause, perk and game-over transitions. Still while first-person mode has the view, while a
// tower is dragged into place and, for touches, wheel and right-drag, while the pointer is over
// the interface.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ScreenBlur.h"
#include "platform/Transform.h"

namespace vessar {

class CameraControl final : public platform::Component {
  VESSAR_COMPONENT(CameraControl)

 public:
  // lastTouchPos when no single finger is being followed.
  static constexpr float kNoTouch = 9999.0f;
  // The pan step of a frame while the game is paused (time scale below 1).
  static constexpr float kPausedStep = 0.015f;
  // Blur fades take a quarter of a second of real time.
  static constexpr float kBlurRate = 4.0f;
  // Framing keeps the level's points within these fractions of the half-view from its centre:
  // sideways, and up and down (less upwards, where the HUD's top row lies).
  static constexpr float kFrameSide = 0.9f;
  static constexpr float kFrameTop = 0.7f;
  static constexpr float kFrameBottom = 0.9f;

  // --- state of the gestures ---
  float initialMousePosX = 0.0f, initialMousePosY = 0.0f;
  float initialRotX = 0.0f;  // the rig's yaw when the right button went down
  float initialRotY = 0.0f;  // and its pitch
  platform::Vec3 lastTouchPos{kNoTouch};
  platform::Vec3 moveDir{0.0f};  // unit, in the ground plane; zero when there is no pan
  float moveMagnitude = 0.0f;
  float touchZoomSpeed = 0.0f;
  platform::Ref<platform::Transform> camT;
  platform::Ref<platform::ScreenBlur> blurEffect;

  // --- authored ---
  float panSpeed = 5.0f;
  float zoomSpeed = 5.0f;
  float rotationSpeed = 1.0f;
  bool enableMouseZoom = true;
  bool enableMouseRotate = true;
  bool enableMousePanning = false;
  bool enableKeyPanning = true;
  int mousePanningZoneWidth = 10;
  bool enableTouchPan = true;
  bool enableTouchZoom = true;
  bool enableTouchRotate = false;
  float minPosX = -10.0f, maxPosX = 10.0f;
  float minPosZ = -10.0f, maxPosZ = 10.0f;
  float minZoomDistance = 8.0f, maxZoomDistance = 30.0f;
  float minRotateAngle = 10.0f, maxRotateAngle = 89.0f;

  float deltaT = 0.0f;       // the pan step of this frame
  float currentZoom = 0.0f;  // the camera's target local z (negative)
  platform::Ref<platform::Transform> thisT;
  bool fpsOn = false;
  bool avoidClipping = false;
  bool obstacle = false;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static CameraControl* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<CameraControl>(where);
  }

  static void DescribeFields(platform::FieldList<CameraControl>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  static void Enable();
  static void Disable();
  // Places the rig at once; ignored in first-person mode. The limits apply from the next frame.
  static void SetPosition(const platform::Vec3& newPos);
  // The main camera's own blur, faded in (0 to 2) or out (2 to 0); nothing without one.
  static void TurnBlurOn();
  static void TurnBlurOff();
  // Fades any blur (the interface's) in real time; a new fade of an effect stops the one running
  // on it, so a quick pause and resume never leaves the picture blurred.
  static void FadeBlur(platform::ScreenBlur* blurEff, float startValue = 0.0f, float targetValue = 0.0f);

  // The zoom distance at which a camera on a rig at rigPosition turned by rigRotation, with this
  // vertical field of view (degrees) and aspect (width / height), sees every point within the
  // framing fractions above; 0 for no points.
  static float FramingDistance(const platform::Quat& rigRotation, const platform::Vec3& rigPosition,
                               const std::vector<platform::Vec3>& points, float fieldOfView, float aspect);
  // Backs the camera off (the zoom target, or at once) until the level's paths are in view for
  // the screen's shape; the authored distance is the nearest it frames at.
  void FrameLevel(bool atOnce);

  // The rig's yaw and pitch in degrees, pitch signed (looking down is positive).
  float yaw() const;
  float pitch() const;

 private:
  struct BlurFade {
    platform::Ref<platform::ScreenBlur> blur;
    platform::RoutineHandle routine;
  };

  void OnFPSMode(bool on) { fpsOn = on; }
  void FindCamera();
  float StepLength() const;
  void TouchGestures(const platform::Quat& yawTurn);
  void MouseRotation();
  void KeyAndEdgePanning(const platform::Quat& yawTurn);
  void Zoom();
  void KeepInLimits();
  platform::Routine BlurRoutine(platform::Ref<platform::ScreenBlur> blur, float from, float to);

  std::vector<BlurFade> blurFades_;
  bool rotating_ = false;  // a right-button drag that began off the interface
  float authoredZoom_ = 0.0f;  // the camera's local z as the level set it
  int framedWidth_ = 0, framedHeight_ = 0;  // the screen the level was last framed for
};

}  // namespace vessar
