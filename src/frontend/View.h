#pragma once
// Where the picture is seen from: the matrices of a camera, in the engine's left-handed frame
// (x right, y up, z forward), matching Camera::WorldToScreen exactly.
#include <glm/mat4x4.hpp>

#include "platform/Math.h"

namespace vessar::platform {
class Camera;
}

namespace vessar::frontend {

struct View {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  platform::Vec3 eye{0.0f};
  platform::Vec3 forward{0.0f, 0.0f, 1.0f};
  platform::Vec3 right{1.0f, 0.0f, 0.0f};
  platform::Vec3 up{0.0f, 1.0f, 0.0f};

  glm::mat4 viewProjection() const { return projection * view; }
};

View ViewOf(const platform::Camera& camera, float aspect);

}  // namespace vessar::frontend
