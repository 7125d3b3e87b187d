// Scalar helpers with the engine's conventions (angles in degrees).
#pragma once

#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Repeats t in [0, length).
float Repeat(float t, float length);
// Shortest signed difference from angle a to angle b, in (-180, 180].
float DeltaAngle(float a, float b);
// Moves an angle towards a target the shortest way, by at most maxDelta degrees.
float MoveTowardsAngle(float current, float target, float maxDelta);
bool Approximately(float a, float b);

}  // namespace engine::Mathf
