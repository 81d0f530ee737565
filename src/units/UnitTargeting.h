#pragma once
// How a unit that attacks picks its target and turns its turret: the authored settings and the
// attack loop's state. The target itself and the turret part sit among the unit's first fields,
// which the range query and the physics step read (Unit.h). The operations are Unit's
// (UnitTargeting.cpp).
#include <cstdint>
#include <vector>

#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace vessar {

enum class TargetPriority { Nearest = 0, Weakest = 1, Toughest = 2, First = 3, Random = 4 };

struct UnitTargeting {
  TargetPriority targetPriority = TargetPriority::Random;
  platform::Ref<platform::Transform> barrelObject;
  std::vector<platform::Ref<platform::Transform>> shootPoints;
  bool rotateTurretAimInXAxis = true;
  float delayBetweenShootPoint = 0.0f;
  float turretRotateSpeed = 25.0f;
  float aimTolerance = 5.0f;
  bool directionalTargeting = false;
  float dirScanAngle = 0.0f;
  float dirScanFOV = 60.0f;
  std::uint32_t maskTarget = 0;
  platform::Ref<platform::Transform> scanDirT;
  bool targetInLOS = false;
  platform::Quat dirScanRot = platform::Identity();
  bool turretOnCooldown = false;
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::TargetPriority, "Nearest", "Weakest", "Toughest", "First", "Random")
