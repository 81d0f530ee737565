#pragma once
// Vector and rotation helpers over GLM with the game's conventions: y up, z forward, x right,
// angles in degrees. Euler angles are (pitch x, yaw y, roll z), applied roll, then pitch, then
// yaw; a positive pitch tips the forward axis downwards.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace vessar::platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
inline Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
inline Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

inline Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// Roll about z first, then pitch about x, then yaw about y.
inline Quat Euler(float pitch, float yaw, float roll) {
  return AngleAxis(yaw, Up()) * AngleAxis(pitch, Right()) * AngleAxis(roll, Forward());
}
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

inline float WrapDegrees360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

// Inverse of Euler(): each angle in [0, 360), such that Euler() of them rebuilds the rotation.
// Worked in double: near straight up or down, yaw and roll share an axis and are told apart
// only by components of the size of the pitch's cosine.
inline Vec3 EulerDegreesOf(const Quat& q) {
  const glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
  const glm::dvec3 f = d * glm::dvec3(0.0, 0.0, 1.0);
  const glm::dvec3 r = d * glm::dvec3(1.0, 0.0, 0.0);
  const glm::dvec3 u = d * glm::dvec3(0.0, 1.0, 0.0);
  const double flat = std::hypot(f.x, f.z);  // cosine of the pitch
  const double pitch = std::atan2(-f.y, flat);
  double yaw;
  double roll;
  if (flat > 1e-9) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  } else {
    // Straight up or down: put the shared turn in yaw.
    yaw = std::atan2(-r.z, r.x);
    roll = 0.0;
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees360(static_cast<float>(pitch * kToDegrees)), WrapDegrees360(static_cast<float>(yaw * kToDegrees)),
          WrapDegrees360(static_cast<float>(roll * kToDegrees))};
}

// Faces `forward` with `up` as the up hint; a zero direction gives the identity. Always built
// in: turrets, shots and creeps call it every step, and as a call it spilled its working values.
[[gnu::always_inline]] inline Quat FacingRotation(const Vec3& forward, const Vec3& up = Up()) {
  if (glm::length2(forward) < 1e-12f) return Identity();
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::length2(x) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right axis.
    x = glm::cross(std::abs(z.y) < 0.99f ? Up() : Forward(), z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  // glm::quat_cast of the matrix (x, y, z), the same sums in the same order.
  const float fourX = x.x - y.y - z.z;
  const float fourY = y.y - x.x - z.z;
  const float fourZ = z.z - x.x - y.y;
  int biggest = 0;
  float fourBiggest = x.x + y.y + z.z;
  if (fourX > fourBiggest) {
    fourBiggest = fourX;
    biggest = 1;
  }
  if (fourY > fourBiggest) {
    fourBiggest = fourY;
    biggest = 2;
  }
  if (fourZ > fourBiggest) {
    fourBiggest = fourZ;
    biggest = 3;
  }
  const float big = std::sqrt(fourBiggest + 1.0f) * 0.5f;
  const float mult = 0.25f / big;
  Quat q;
  switch (biggest) {
    case 0: q = Quat(big, (y.z - z.y) * mult, (z.x - x.z) * mult, (x.y - y.x) * mult); break;
    case 1: q = Quat((y.z - z.y) * mult, big, (x.y + y.x) * mult, (z.x + x.z) * mult); break;
    case 2: q = Quat((z.x - x.z) * mult, (x.y + y.x) * mult, big, (y.z + z.y) * mult); break;
    default: q = Quat((x.y - y.x) * mult, (z.x + x.z) * mult, (y.z + z.y) * mult, big); break;
  }
  return glm::normalize(q);
}

inline Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}

// Angle in degrees between two rotations. From the half-turn's sine and cosine rather than an
// arc cosine, which reads every angle below about 0.1 degree as 0.
inline float Angle(const Quat& a, const Quat& b) {
  const Quat delta = glm::inverse(a) * b;
  const float s = glm::length(Vec3(delta.x, delta.y, delta.z));
  return 2.0f * std::atan2(s, std::abs(delta.w)) * kRad2Deg;
}

// Rotates `from` towards `to` by at most maxDegrees.
inline Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Angle in degrees between two directions, in [0, 180].
inline float Angle(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(glm::length2(a) * glm::length2(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The arc tangent of y / x in radians, in [-pi, pi], as std::atan2 gives it to within 3e-7:
// a short polynomial instead of the library call, for angles worked out every step (a
// turret's yaw). Zeros, infinities and NaNs go to std::atan2.
inline float Atan2(float y, float x) {
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0f && y == 0.0f)) return std::atan2(y, x);
  // atan of t >= 0, brought into [-tan(pi/8), tan(pi/8)] where the polynomial holds.
  const float t = std::abs(y) / std::abs(x);  // +inf for x == 0, which lands on pi/2
  float base = 0.0f;
  float u = t;
  if (t > 2.414213562373095f) {
    base = kPi * 0.5f;
    u = -1.0f / t;
  } else if (t > 0.4142135623730950f) {
    base = kPi * 0.25f;
    u = (t - 1.0f) / (t + 1.0f);
  }
  const float z = u * u;
  const float a =
      base + ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * u + u);
  const float q = x < 0.0f ? kPi - a : a;
  return std::signbit(y) ? -q : q;
}

inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

}  // namespace vessar::platform
