/*
 * Turns wire shapes into line segments and stores them in the GizmoLines subsystem of the current
 * World. The static functions keep no state themselves: each looks that subsystem up, so matrix
 * and segments belong to whichever World is current.
 */
#include "engine/core/Gizmos.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

void GizmoLines::Add(const Vector3& from, const Vector3& to) {
    // The w of 1 lets the matrix's translation apply. Points are transformed here, so a later
    // SetMatrix leaves stored segments alone.
    _lines.push_back({Vector3(_matrix * Vector4(from, 1.0f)), Vector3(_matrix * Vector4(to, 1.0f))});
}

namespace {
GizmoLines& Current() {
    return World::Current().GetSubsystem<GizmoLines>();
}
}  // namespace

Matrix4x4 Gizmos::Matrix() {
    return Current().Matrix();
}

void Gizmos::SetMatrix(const Matrix4x4& matrix) {
    Current().SetMatrix(matrix);
}

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    Current().Add(from, to);
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    GizmoLines& lines = Current();
    // Points on the circle of each plane, from the same angles so that the segments close exactly.
    auto point = [&](int plane, int i) {
        // With 32 segments, i = 8 is a quarter turn and i = 32 wraps to angle 0, the starting
        // point.
        const double a = 2.0 * 3.14159265358979323846 * (i % CircleSegments) / CircleSegments;
        const float c = radius * static_cast<float>(std::cos(a)),
                    s = radius * static_cast<float>(std::sin(a));
        switch (plane) {
            case 0:
                return center + Vector3(c, s, 0.0f);  // xy
            case 1:
                return center + Vector3(c, 0.0f, s);  // xz
            default:
                return center + Vector3(0.0f, c, s);  // yz
        }
    };
    // Adds 3 * 32 = 96 segments per sphere.
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < CircleSegments; ++i)
            lines.Add(point(plane, i), point(plane, i + 1));
}

const std::vector<GizmoLine>& Gizmos::Lines() {
    return Current().Lines();
}

}  // namespace engine
