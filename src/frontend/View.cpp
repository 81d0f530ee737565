/*
 * Derives a camera's axes and matrices from its transform, with the lens values kept in a usable
 * range.
 */
#include "frontend/View.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.h"

namespace vessar::frontend {

View ViewOf(const platform::Camera& camera, float aspect) {
  const platform::Transform& t = camera.transform();
  View v;
  v.eye = t.position();
  v.forward = t.forward();
  v.right = t.right();
  v.up = t.up();
  // Moves the eye to the origin first, then undoes the rotation; the camera's scale plays no part.
  v.view = glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -v.eye);
  const float fov = glm::clamp(camera.fieldOfView, 1e-3f, 179.0f) * platform::kDeg2Rad;
  const float nearClip = std::max(camera.nearClip, 1e-3f);
  v.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, std::max(camera.farClip, nearClip * 2.0f));
  return v;
}

}  // namespace vessar::frontend
