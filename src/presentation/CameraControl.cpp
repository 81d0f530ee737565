/*
 * Moves a camera rig: the rig's own transform is the point looked at, its rotation gives yaw and
 * pitch, and the camera hangs behind it at a negative local z. Each frame runs touch, mouse
 * rotation, panning, zoom and the position limits, in that order. The input steps change the rig
 * or the wanted zoom, and Zoom then eases the camera towards it. FrameLevel picks a distance that
 * shows the whole level, at the start and whenever the window changes size. Static calls reach the
 * registered rig and do nothing without one.
 */
#include "presentation/CameraControl.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/GameSpeed.h"
#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "paths/PathTD.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/ui/Ui.h"
#include "presentation/CameraFlingListener.h"

namespace vessar {

using platform::Input;
using platform::Quat;
using platform::Ref;
using platform::Routine;
using platform::ScreenBlur;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

namespace {

// A clamp that survives limits authored the wrong way round (the lower one wins).
float Keep(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// A finger that did not move has a zero delta; dividing by its length would give NaN and spoil the
// rotation.
Vec2 Normalised(const Vec2& v) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : Vec2(0.0f);
}

// Degrees in (-180, 180].
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void CameraControl::DescribeFields(platform::FieldList<CameraControl>& f) {
  f.Add("panSpeed", &CameraControl::panSpeed, "how fast drags, keys and screen edges move the view");
  f.Add("zoomSpeed", &CameraControl::zoomSpeed, "how fast the wheel and pinches zoom");
  f.Add("rotationSpeed", &CameraControl::rotationSpeed, "degrees the view turns per pixel dragged");
  f.Add("enableMouseZoom", &CameraControl::enableMouseZoom, "the mouse wheel zooms");
  f.Add("enableMouseRotate", &CameraControl::enableMouseRotate, "dragging with the right button turns the view");
  f.Add("enableMousePanning", &CameraControl::enableMousePanning, "the mouse at a screen edge moves the view");
  f.Add("enableKeyPanning", &CameraControl::enableKeyPanning, "the arrow keys and W A S D move the view");
  f.Add("mousePanningZoneWidth", &CameraControl::mousePanningZoneWidth, "pixels from a screen edge that move the view")
      .AtLeast(0);
  f.Add("enableTouchPan", &CameraControl::enableTouchPan, "a one-finger drag moves the view");
  f.Add("enableTouchZoom", &CameraControl::enableTouchZoom, "a pinch zooms");
  f.Add("enableTouchRotate", &CameraControl::enableTouchRotate, "a two-finger drag turns the view");
  f.Add("minPosX", &CameraControl::minPosX, "westmost point the view may look at");
  f.Add("maxPosX", &CameraControl::maxPosX, "eastmost point the view may look at");
  f.Add("minPosZ", &CameraControl::minPosZ, "southmost point the view may look at");
  f.Add("maxPosZ", &CameraControl::maxPosZ, "northmost point the view may look at");
  f.Add("minZoomDistance", &CameraControl::minZoomDistance, "nearest the camera comes to that point (at least 1)");
  f.Add("maxZoomDistance", &CameraControl::maxZoomDistance, "farthest the camera goes from that point");
  f.Add("minRotateAngle", &CameraControl::minRotateAngle, "flattest downward look in degrees (at least 10)");
  f.Add("maxRotateAngle", &CameraControl::maxRotateAngle, "steepest downward look in degrees (at most 89)");
  f.Add("avoidClipping", &CameraControl::avoidClipping, "the camera comes in front of what stands between it and the view point");
}

// Registered here so that static calls find the rig before its first tick. The camera may not
// exist yet, so OnFirstTick looks again.
void CameraControl::OnCreate() {
  thisT = &transform();
  ManagerInstance::Register(*this);
  FindCamera();
}

void CameraControl::OnDestroy() { ManagerInstance::Unregister(*this); }

void CameraControl::OnActivate() { Listen(Vessar::onFPSModeE(), &CameraControl::OnFPSMode); }

void CameraControl::FindCamera() {
  // The rig's own camera first; else whichever camera the player looks through.
  platform::Camera* camera = object().FindInChildren<platform::Camera>();
  if (!camera) camera = platform::Camera::Main(engine());
  if (!camera) return;
  camT = &camera->transform();
  // The blur is optional: if the camera has none the reference stays empty and FadeBlur returns at
  // once.
  blurEffect = camera->object().Get<ScreenBlur>();
}

void CameraControl::OnFirstTick() {
  if (!camT) FindCamera();
  if (!camT) platform::Log::Warning(fmt::format("CameraControl ({}): no camera to move; the view only pans", object().name));
  // The limits are put in order before FrameLevel and the first OnFrame use them. A pitch kept off
  // 0 and 90 degrees never looks along the ground or straight down.
  minRotateAngle = std::max(10.0f, minRotateAngle);
  maxRotateAngle = std::min(89.0f, maxRotateAngle);
  minZoomDistance = std::max(1.0f, minZoomDistance);
  if (maxZoomDistance < minZoomDistance) {
    platform::Log::Warning(fmt::format("CameraControl ({}): maxZoomDistance {} is below minZoomDistance {}; the camera stays at {}",
                                       object().name, maxZoomDistance, minZoomDistance, minZoomDistance));
    maxZoomDistance = minZoomDistance;
  }
  // With a minimum of 50 and a maximum of 40 both become 50, which fixes the pitch.
  if (maxRotateAngle < minRotateAngle) maxRotateAngle = minRotateAngle;
  if (maxPosX < minPosX || maxPosZ < minPosZ)
    platform::Log::Warning(fmt::format("CameraControl ({}): a position limit's maximum is below its minimum; the rig keeps to the minimum",
                                       object().name));
  // Zoom is the camera's local z, so -20 means 20 units behind the view point and a larger value
  // means nearer. The authored value is kept apart because later refits start from it, not from
  // the player's zoom.
  currentZoom = camT ? camT->localPosition().z : -minZoomDistance;
  authoredZoom_ = currentZoom;
  FrameLevel(true);
}

// Returns the smallest distance, never below 0, at which every point falls inside the chosen
// shares of the view. Each point gives its own minimum and the largest one wins; no points give 0.
float CameraControl::FramingDistance(const Quat& rigRotation, const Vec3& rigPosition, const std::vector<Vec3>& points,
                                     float fieldOfView, float aspect) {
  const float tanHalf = std::tan(glm::radians(0.5f * fieldOfView));
  // Written as negated tests so that a NaN field of view or aspect is turned away too.
  if (!(tanHalf > 0.0f) || !(aspect > 0.0f)) return 0.0f;
  const Quat toRig = glm::inverse(rigRotation);
  float distance = 0.0f;
  for (const Vec3& p : points) {
    // In the rig's frame the camera sits at (0, 0, -distance) looking along +z: a point at local
    // (x, y, z) is z + distance ahead of it.
    const Vec3 q = toRig * (p - rigPosition);
    // A point fits sideways while |x| is at most share * tanHalf * aspect * (z + distance), solved
    // here for the distance. For instance, with a share of 0.9, a 90 degree field of view and an
    // aspect of 2, the point (18, 0, 4) needs 18 / 1.8 - 4 = 6.
    distance = std::max(distance, std::abs(q.x) / (kFrameSide * tanHalf * aspect) - q.z);
    // Points above and below the centre have separate shares, so the room left at the top and at
    // the bottom can differ.
    distance = std::max(distance, (q.y > 0.0f ? q.y / kFrameTop : -q.y / kFrameBottom) / tanHalf - q.z);
  }
  return distance;
}

// Refits the view to the waypoints of all paths. A refit replaces the wanted zoom, including one
// the player has chosen.
void CameraControl::FrameLevel(bool atOnce) {
  const platform::Screen& screen = engine().screen();
  // Recorded before the early returns, so a level without a camera or waypoints is not tried again
  // each frame until the size changes.
  framedWidth_ = screen.width;
  framedHeight_ = screen.height;
  const platform::Camera* camera = camT ? camT->object().Get<platform::Camera>() : nullptr;
  if (!camera) return;
  std::vector<Vec3> points;
  for (const PathTD* path : engine().All<PathTD>())
    for (const Ref<platform::Transform>& wp : path->wpList)
      if (wp) points.push_back(wp->position());
  if (points.empty()) return;
  const float fit = FramingDistance(thisT->rotation(), thisT->position(), points, camera->fieldOfView, camera->aspect());
  // The authored distance is the least used: authored at -20, a fit of 26 gives 26 while a fit of
  // 14 stays at 20.
  const float distance = std::max(-authoredZoom_, fit);
  // A narrow window may need more room than the level allows: the whole level stays in reach.
  maxZoomDistance = std::max(maxZoomDistance, distance);
  // Distances turn into negative z here, so the limits swap places: the farthest is the lower
  // bound.
  currentZoom = Keep(-distance, -maxZoomDistance, -minZoomDistance);
  // On a resize the camera is left where it is, and Zoom glides it to the new distance over the
  // next frames.
  if (atOnce) {
    Vec3 local = camT->localPosition();
    local.z = currentZoom;
    if (local != camT->localPosition()) camT->SetLocalPosition(local);
  }
}

// Angles past 180 degrees are folded, so 350 reads as -10 and can be compared with the pitch
// limits.
float CameraControl::yaw() const { return Signed(transform().eulerDegrees().y); }
float CameraControl::pitch() const { return Signed(transform().eulerDegrees().x); }

// Gives the time step for panning, freed from the game's speed: at a time scale of 2 a frame of
// 0.04 s counts as 0.02 s. A scale below 1, not only 0, uses the fixed kPausedStep.
float CameraControl::StepLength() const {
  const platform::Time& time = engine().time();
  float step = kPausedStep;  // paused: the view still moves
  if (time.timeScale == 1.0f) step = time.frameDelta;
  if (time.timeScale > 1.0f) step = time.frameDelta / time.timeScale;  // fast-forward: real-time speed
  // The speed control plays several whole frames per picture; the view keeps its pace.
  return step / static_cast<float>(std::max(1, GameSpeed::multiple()));
}

void CameraControl::OnFrame() {
  if (fpsOn) return;
  const platform::Screen& screen = engine().screen();
  if (screen.width != framedWidth_ || screen.height != framedHeight_) FrameLevel(false);
  deltaT = StepLength();
  const Input& input = engine().input();
  // A finger on a panel, or a tower being dragged, is not a camera gesture.
  const bool fingerOnUi = input.touchCount() > 0 && engine().ui().IsPointerOverUI(input.GetTouch(0).fingerId);
  if (!fingerOnUi && !BuildManager::InDragNDrop()) {
    TouchGestures(platform::AngleAxis(yaw(), platform::Up()));
  } else {
    // Followed again only from where it leaves the panel: no jump across it.
    lastTouchPos = Vec3(kNoTouch);
  }
  MouseRotation();
  // The yaw is read again because the touch and mouse steps above may just have turned the rig.
  KeyAndEdgePanning(platform::AngleAxis(yaw(), platform::Up()));
  Zoom();
  // Comes last, since the pans above move the rig without looking at the limits.
  KeepInLimits();
}

// Handles one finger for panning and two for zoom and rotation. It also runs with no finger down,
// because the pan and the zoom coast to a stop after the release. yawTurn leaves pitch out, so a
// drag stays level however steep the view is.
void CameraControl::TouchGestures(const Quat& yawTurn) {
  const Input& input = engine().input();
  const int touches = input.touchCount();
  const float frame = engine().time().frameDelta;

  if (enableTouchPan) {
    if (touches == 1) {
      const platform::Touch& touch = input.GetTouch(0);
      if (touch.phase == TouchPhase::Moved) {
        const Vec3 p(touch.position.x, touch.position.y, 0.0f);
        // kNoTouch means there is no earlier point to measure from; the first sample is only
        // recorded, or the view would leap by the finger's whole position.
        if (lastTouchPos != Vec3(kNoTouch)) {
          const Vec3 d = p - lastTouchPos;
          const Vec3 v(d.x, 0.0f, d.y);
          const float length = glm::length(v);
          // A tenth of the drag's length in this frame: 120 pixels give 12, which passes the fling
          // test below, while 100 give 10 and do not.
          moveMagnitude = length * 0.1f;
          // The ground follows the finger, so the rig moves against the drag; no drag, no way.
          moveDir = length > 0.0f ? -v / length : Vec3(0.0f);
        }
        lastTouchPos = p;
        if (moveMagnitude > 10.0f) {  // a fling, not a tap
          GameControl::ClearSelectedTower();
          if (CameraFlingListener* listener = CameraFlingListener::Of(engine())) listener->OnCameraFling();
        }
      }
    } else {
      lastTouchPos = Vec3(kNoTouch);
    }
    // Applied outside the touch test, so the pan coasts on after the finger lifts. With a step of
    // 0.02 s the next line keeps 0.8 of the speed each frame.
    if (moveMagnitude > 0.0f) thisT->Translate(yawTurn * moveDir * (moveMagnitude * panSpeed * deltaT));
    // Clamped: a long frame stops the coast instead of reversing it into a growing swing.
    moveMagnitude *= std::max(0.0f, 1.0f - 10.0f * deltaT);
  }

  if (enableTouchZoom) {
    if (touches == 2) {
      const platform::Touch& t0 = input.GetTouch(0);
      const platform::Touch& t1 = input.GetTouch(1);
      if (t0.phase == TouchPhase::Moved && t1.phase == TouchPhase::Moved) {
        const Vec2 cur = t0.position - t1.position;
        // The previous gap is rebuilt from each finger's last movement, so no state is needed
        // between frames. Fingers now 200 pixels apart that were 180 apart give +20, which brings
        // the camera nearer.
        const Vec2 prev = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        // The line between the fingers turned by less than about 45 degrees: a pinch.
        if (std::abs(glm::dot(Normalised(prev), Normalised(cur))) > 0.7f)
          touchZoomSpeed = glm::length(cur) - glm::length(prev);
      }
    }
    // The result may pass the zoom limits here; Zoom brings it back into range when it moves the
    // camera.
    currentZoom += frame * zoomSpeed * touchZoomSpeed;
    touchZoomSpeed *= std::max(0.0f, 1.0f - 15.0f * frame);
  }

  if (enableTouchRotate && touches == 2) {
    // Only directions count, not lengths. Two fingers going the same way average to a full unit,
    // while opposite ones, as in a straight pinch, cancel to zero and leave the view alone.
    const Vec2 a = (Normalised(input.GetTouch(0).deltaPosition) + Normalised(input.GetTouch(1).deltaPosition)) * 0.5f;
    const float newPitch = Keep(pitch() - a.y * rotationSpeed, minRotateAngle, maxRotateAngle);
    const float newYaw = yaw() + a.x * rotationSpeed;
    thisT->SetRotation(platform::Euler(newPitch, newYaw, 0.0f));
  }
}

// Turns the view by the whole drag since the button went down instead of adding up frame by frame,
// so the same mouse position gives the same angle again.
void CameraControl::MouseRotation() {
  if (!enableMouseRotate) return;
  const Input& input = engine().input();
  const Vec3 mouse = input.pointerPosition();
  if (input.ButtonPressed(Input::kMouseRight)) {
    // A right-click on a panel is the panel's.
    rotating_ = !engine().ui().IsPointerOverUI(platform::Ui::kMouse);
    initialMousePosX = mouse.x;
    initialMousePosY = mouse.y;
    initialRotX = yaw();
    initialRotY = pitch();
  }
  if (!input.ButtonHeld(Input::kMouseRight)) {
    rotating_ = false;
    return;
  }
  // Reached with the button held after a press that began on a panel; that drag stays ignored
  // until the release, even once it has left the panel.
  if (!rotating_) return;
  const float width = static_cast<float>(std::max(1, engine().screen().width));
  const float height = static_cast<float>(std::max(1, engine().screen().height));
  // At a rotationSpeed of 0.2 a drag of 100 pixels to the right turns the view by 20 degrees.
  // Moving the mouse up lowers the pitch, as y is subtracted the other way round.
  const float newYaw = initialRotX + (mouse.x - initialMousePosX) * rotationSpeed + 0.1f * initialRotX / width;
  float newPitch = initialRotY + (initialMousePosY - mouse.y) * rotationSpeed - 0.1f * initialRotY / height;
  // Past a limit the start moves along, so that moving back turns the view at once.
  if (newPitch > maxRotateAngle) {
    // With a maximum of 60 and a result of 65 the start drops by 5, so the same mouse position
    // gives about 60 next time and a move back takes effect at once.
    initialRotY -= newPitch - maxRotateAngle;
    newPitch = maxRotateAngle;
  } else if (newPitch < minRotateAngle) {
    initialRotY += minRotateAngle - newPitch;
    newPitch = minRotateAngle;
  }
  thisT->SetRotation(platform::Euler(newPitch, newYaw, 0.0f));
}

// Moves the rig along its own right and forward directions, flattened to the ground by the
// yaw-only turn. Keys and edges add up when both are in use.
void CameraControl::KeyAndEdgePanning(const Quat& yawTurn) {
  const Input& input = engine().input();
  const Vec3 right = yawTurn * platform::Right();
  const Vec3 forward = yawTurn * platform::Forward();
  const float step = panSpeed * deltaT;
  if (enableKeyPanning) {
    const float h = input.AxisUnsmoothed("Horizontal");
    const float v = input.AxisUnsmoothed("Vertical");
    if (h != 0.0f) thisT->Translate(right * (step * h));
    if (v != 0.0f) thisT->Translate(forward * (step * v));
  }
  // A touch screen has no mouse pointer to push against an edge.
  if (enableMousePanning && input.mousePresent()) {
    const float zone = static_cast<float>(mousePanningZoneWidth);
    // Gives the push for one axis; the outer test comes before the zone test, which would
    // otherwise hide it. With a zone of 10 and a width of 1920, x = 0 gives -3, 5 gives -1, 960
    // gives 0, 1915 gives 1 and 1920 gives 3.
    auto factor = [zone](float at, float size) {
      if (at <= 0.0f) return -3.0f;
      if (at <= zone) return -1.0f;
      if (at >= size) return 3.0f;
      if (at > size - zone) return 1.0f;
      return 0.0f;
    };
    const Vec3 mouse = input.pointerPosition();
    const float fx = factor(mouse.x, static_cast<float>(engine().screen().width));
    const float fz = factor(mouse.y, static_cast<float>(engine().screen().height));
    if (fx != 0.0f) thisT->Translate(right * (step * fx));
    if (fz != 0.0f) thisT->Translate(forward * (step * fz));
  }
}

// currentZoom is where the camera should be and its local z is where it is. The wheel changes the
// first; the rest moves the second towards it, or in front of an obstacle.
void CameraControl::Zoom() {
  const Input& input = engine().input();
  if (enableMouseZoom) {
    const float wheel = input.AxisUnsmoothed("Mouse ScrollWheel");
    // The wheel over a panel scrolls the panel.
    if (wheel != 0.0f && !engine().ui().IsPointerOverUI(platform::Ui::kMouse)) {
      currentZoom += wheel * zoomSpeed;
      currentZoom = Keep(currentZoom, -maxZoomDistance, -minZoomDistance);
    }
  }
  if (!camT) return;
  const float frame = engine().time().frameDelta;
  Vec3 local = camT->localPosition();
  obstacle = false;
  if (avoidClipping) {
    const Vec3 origin = thisT->position();
    // The ray runs to where the camera wants to be, not to where it is. Measured to a camera
    // already pulled in, it would miss the obstacle and the view would swing back and forth.
    const Vec3 toCamera = thisT->ToWorldPoint(Vec3(0.0f, 0.0f, currentZoom)) - origin;
    const float distance = glm::length(toCamera);
    platform::RayHit hit;
    // The length test guards the division: a camera wanted exactly on the view point has no
    // direction to cast along.
    if (distance > 0.0f) obstacle = engine().physics().RayCast(origin, toCamera / distance, hit, distance);
    // Stops short of the hit: at 10 units the camera aims for z = -8.5. A frame of 0.02 s or
    // longer gets there in one step; currentZoom is untouched, so the old distance returns when
    // the way is clear.
    if (obstacle) local.z = platform::Lerp(local.z, -0.85f * hit.distance, std::min(1.0f, frame * 50.0f));
  }
  if (!obstacle) {
    currentZoom = Keep(currentZoom, -maxZoomDistance, -minZoomDistance);
    // A softer approach than for obstacles: a frame of 0.02 s covers 8 percent of what is left.
    // The cap at 1 keeps a long frame from overshooting.
    local.z = platform::Lerp(local.z, currentZoom, std::min(1.0f, frame * 4.0f));
  }
  if (local != camT->localPosition()) camT->SetLocalPosition(local);
}

void CameraControl::KeepInLimits() {
  const Vec3 p = thisT->position();
  // Only x and z are limited; the rig's height is passed through as it is.
  const Vec3 kept(Keep(p.x, minPosX, maxPosX), p.y, Keep(p.z, minPosZ, maxPosZ));
  if (kept != p) thisT->SetPosition(kept);
}

void CameraControl::Enable() {
  if (Instance()) Instance()->SetEnabled(true);
}

void CameraControl::Disable() {
  if (Instance()) Instance()->SetEnabled(false);
}

void CameraControl::SetPosition(const Vec3& newPos) {
  // Ignored in first-person mode. The position limits are not applied here, but the next OnFrame
  // pulls a point outside them back in.
  if (Instance() && !Instance()->fpsOn) Instance()->transform().SetPosition(newPos);
}

void CameraControl::TurnBlurOn() {
  if (Instance()) FadeBlur(Instance()->blurEffect.get(), 0.0f, ScreenBlur::kMaxSize);
}

void CameraControl::TurnBlurOff() {
  if (Instance()) FadeBlur(Instance()->blurEffect.get(), ScreenBlur::kMaxSize, 0.0f);
}

// Keeps at most one fade per blur, since two running at once would each set their own size every
// frame. Fades of other blurs go on side by side.
void CameraControl::FadeBlur(ScreenBlur* blurEff, float startValue, float targetValue) {
  if (!Instance() || !blurEff) return;
  std::vector<BlurFade>& fades = Instance()->blurFades_;
  for (auto it = fades.begin(); it != fades.end();) {
    // The same pass also drops entries whose blur is gone or whose routine has ended, so the list
    // does not grow with each call.
    if (it->blur.get() == blurEff || !it->blur || !it->routine.IsRunning()) {
      if (it->blur.get() == blurEff) Instance()->StopRoutine(it->routine);
      it = fades.erase(it);
    } else {
      ++it;
    }
  }
  const platform::RoutineHandle h = Instance()->StartRoutine(Instance()->BlurRoutine(blurEff, startValue, targetValue));
  if (h.IsRunning()) fades.push_back({blurEff, h});
}

// Takes a reference instead of a pointer because the blur can be destroyed during a wait; it is
// tested again after each one.
Routine CameraControl::BlurRoutine(Ref<ScreenBlur> blur, float from, float to) {
  blur->SetEnabled(true);
  float progress = 0.0f;
  while (progress < 1.0f) {
    if (!blur) co_return;
    blur->SetBlurSize(from + (to - from) * progress);
    co_await platform::NextFrame();
    progress += engine().time().realDelta * kBlurRate;  // real time: it runs while paused
  }
  if (!blur) co_return;
  // The last step rarely lands on 1 exactly, so the target is set outright. After a fade to 0 the
  // effect is switched off, as it has nothing left to draw.
  blur->SetBlurSize(to);
  if (to == 0.0f) blur->SetEnabled(false);
}

}  // namespace vessar
