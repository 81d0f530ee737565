#pragma once
// What a turret's aim keeps between steps so that a turret whose base stands still does little
// work: the shoot object's reach, the tolerance's cosine, the base's turn and the angles the aim
// last wrote. Held by the unit, read only by its aim (UnitTargeting.cpp).
#include <cstdint>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

struct UnitAim {
  // The aiming reads the shoot object's range and angle every step: kept per template.
  const platform::SceneObject* shootObject = nullptr;
  float maxRange = 1.0f;
  float maxAngle = 0.0f;
  float toleranceSeen = -1.0f;  // aimTolerance as of cosHalf
  float cosHalf = 1.0f;         // cos(aimTolerance / 2): the in-line-of-fire test without acos
  // The turret's parent as the aim last read it: a base that stands still (its version and the
  // turret's offset unchanged) hands back its turn and the turret's place without a refresh.
  const platform::Transform* base = nullptr;
  std::uint32_t baseVersion = 0;
  platform::Vec3 turretOffset{0.0f};
  platform::Quat baseRot = platform::Identity();
  platform::Vec3 turretPos{0.0f};
  bool baseUpright = true;  // the base turns about the vertical alone, by baseYaw degrees
  float baseYaw = 0.0f;
  // The turret's yaw and the barrel's pitch as the aim last wrote them, in degrees, beside the
  // rotations written: while the parts still hold those, their turns are worked on the angles.
  platform::Quat turretRot{0.0f, 0.0f, 0.0f, 0.0f};
  float turretYaw = 0.0f;
  platform::Quat barrelRot{0.0f, 0.0f, 0.0f, 0.0f};
  float barrelPitch = 0.0f;
};

}  // namespace vessar
