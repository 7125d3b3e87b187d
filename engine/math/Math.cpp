/*
 * Implements the vector, colour, angle and quaternion helpers on top of glm, keeping no state.
 * Angles come in and go out in degrees and turn into radians only around the trigonometric calls.
 * The clamped blends limit t and then interpolate, while the unclamped ones extrapolate. Angle
 * differences rest on Repeat, which DeltaAngle folds into a signed shortest turn for its callers.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

Vector3 Normalize(const Vector3& v) {
    const float len = glm::length(v);
    // Vectors of length 1e-5 or less become exactly zero instead of being divided by a tiny
    // length; LookRotation tests for that zero.
    return len > 1e-5f ? v / len : Vector3{0.0f};
}

Vector2 Normalize(const Vector2& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector2{0.0f};
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float dist = glm::length(delta);
    // Returning target itself avoids overshoot and rounding drift; the zero test prevents 0/0 when
    // maxDistanceDelta is negative.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {

float Repeat(float t, float length) {
    // Floor, unlike truncation, handles negatives: -90 over 360 gives -90 + 360 = 270. The clamp
    // absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350, Repeat gives 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The sum is not wrapped: 350 towards 10 by 15 gives 365.
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the tiny floor lets two
    // zeros compare equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace Mathf

namespace Quat {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, engine::Normalize(axis));
}

Quaternion Euler(const Vector3& degrees) {
    // The rightmost factor acts first, so the order is z, x, y; ToEuler relies on it.
    return AngleAxis(degrees.y, Vec3::Up) * AngleAxis(degrees.x, Vec3::Right) *
           AngleAxis(degrees.z, Vec3::Forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 ToEuler(const Quaternion& q) {
    // R = Ry * Rx * Rz. glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];  // row 1, column 2 = -sin(x)
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // row 0 / row 2 of column 2
        z = std::atan2(m[0][1], m[1][1]);  // row 1 of columns 0 and 1
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all into y.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = engine::Normalize(forward);
    if (f == Vector3{0.0f}) return Identity;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: use another axis as the up hint so the result stays defined.
        r = glm::cross(std::fabs(f.z) < 0.9f ? Vec3::Forward : Vec3::Right, f);
    }
    // With r and f perpendicular units, the cross product below completes the basis whose columns
    // are the rotated x, y and z axes.
    r = engine::Normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Normalize(const Quaternion& q) {
    return glm::normalize(q);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

}  // namespace Quat

Vector3 ShortestEulerTarget(const Vector3& from, const Vector3& to) {
    // From 350 to 10 gives 370, so plain interpolation turns 20 degrees forward, not 340 back.
    return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
            from.z + Mathf::DeltaAngle(from.z, to.z)};
}

}  // namespace engine
