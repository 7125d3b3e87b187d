// Rotations of the engine on GLM quaternions. Euler angles are in degrees and are applied z, then x, then y
// (roll, pitch, yaw), so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace engine {

using Quaternion = glm::quat;

namespace Quat {

inline const Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};

Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
// Euler angles of a rotation, each in [0, 360), in the engine's order; the inverse of Euler() up to
// equivalent angle sets.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward (+z) looks along `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity; a forward parallel to `up` keeps the forward and picks a stable up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Normalize(const Quaternion& q);

}  // namespace Quat

// End Euler angles for a turn from `from` to `to` that takes the shortest way on each axis: every component
// of the result differs from the matching component of `from` by at most 180 degrees.
Vector3 ShortestEulerTarget(const Vector3& from, const Vector3& to);

}  // namespace engine
