/*
 * Converts between pixels and world points through camera space, where a point at depth 1 spans
 * plus or minus TanHalfFov vertically and that times the aspect horizontally. The camera lookups
 * scan the live list on each call, so a changed flag counts from the next call.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

Camera* Camera::Main(const Engine& engine) {
  for (Camera* c : engine.Live<Camera>())
    if (c->isMain) return c;
  return nullptr;
}

Camera* Camera::Listener(const Engine& engine) {
  for (Camera* c : engine.Live<Camera>())
    if (c->audioListener) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(const Engine& engine) {
  std::vector<Camera*> out;
  for (Camera* c : engine.Live<Camera>()) out.push_back(c);
  return out;
}

float Camera::aspect() const {
  const Screen& s = engine().screen();
  // At least one pixel each way, so a zero-sized screen does not divide by zero.
  return static_cast<float>(std::max(1, s.width)) / static_cast<float>(std::max(1, s.height));
}

float Camera::TanHalfFov() const {
  // The tangent grows without limit towards 180 degrees and a zero angle would make WorldToScreen
  // divide by zero.
  const float fov = glm::clamp(fieldOfView, 1e-3f, 179.0f);
  return std::tan(fov * 0.5f * kDeg2Rad);
}

Ray Camera::ScreenToRay(const Vec3& screen) const {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(std::max(1, s.width));
  const float h = static_cast<float>(std::max(1, s.height));
  const float tanHalf = TanHalfFov();
  // On an 800 by 600 screen with a 60 degree view, pixel (400, 300) gives (0, 0, 1) and the top
  // edge gives y = 0.577.
  const Vec3 local((2.0f * screen.x / w - 1.0f) * tanHalf * aspect(), (2.0f * screen.y / h - 1.0f) * tanHalf, 1.0f);
  const Transform& t = transform();
  Ray ray;
  ray.direction = glm::normalize(t.rotation() * local);
  // Uses the unnormalised local, whose z is 1, so the origin lies on the near plane at every
  // pixel.
  ray.origin = t.position() + t.rotation() * (local * nearClip);
  return ray;
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const Screen& s = engine().screen();
  const float tanHalf = TanHalfFov();
  float depth = local.z;
  // Keeps the divisor off zero without changing its side; the returned z is the unadjusted depth.
  if (std::abs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
  const float x = (local.x / (depth * tanHalf * aspect()) + 1.0f) * 0.5f * static_cast<float>(s.width);
  const float y = (local.y / (depth * tanHalf) + 1.0f) * 0.5f * static_cast<float>(s.height);
  return {x, y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(std::max(1, s.width));
  const float h = static_cast<float>(std::max(1, s.height));
  const float tanHalf = TanHalfFov();
  // Undoes WorldToScreen: offsets grow with depth, so y = 0.577 at depth 1 becomes 5.77 at depth
  // 10.
  const Vec3 local((2.0f * screen.x / w - 1.0f) * tanHalf * aspect() * screen.z,
                   (2.0f * screen.y / h - 1.0f) * tanHalf * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

}  // namespace vessar::platform
