// Spline tracks: a smooth curve through control points set in the scene, measured by distance, so that a
// position on it is a fraction of its length (0 at the first point, 1 at the last) and equal steps of that
// fraction are equal steps along the ground. Along the curve it gives the tangent, an up direction (the
// world's up kept square to the tangent, turned by the points' roll) and the rotation made of the two.
// Depends on engine/core.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// A point on a track, in world space.
struct TrackSample {
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};            // unit tangent, toward the track's end
    Vector3 up{0.0f, 1.0f, 0.0f};                 // unit, square to forward
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // forward as +z, up as +y
    double percent = 0.0;                         // where on the track, 0..1 of its length
};

class SplineTrack final : public Component {
public:
    // Editor-set. Control points in the track object's local space; the curve passes through each (a
    // centripetal Catmull-Rom curve, which never loops or overshoots between close points).
    std::vector<Vector3> points;
    // Banking about the tangent at each point in degrees, turning the up as an Euler z angle turns an
    // object's up (positive leans it left); missing entries are 0. Interpolated along the curve.
    std::vector<float> roll;
    // The curve runs from the last point back to the first, so that 1 and 0 are the same place.
    bool closed = false;

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;

    // World length of the curve (0 with fewer than two points).
    double Length() const;
    // The point at `percent` of the length (clamped to 0..1; wrapped on a closed track).
    TrackSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    // Fraction of the length for a distance along the curve, and back.
    double DistanceToPercent(double distance) const;
    double PercentToDistance(double percent) const;
    // The fraction of the point of the curve nearest to a world position.
    double Project(const Vector3& worldPoint) const;

    // Rebuilds the distance table now; points and roll changed by code take effect through this (or
    // OnValidate). Moving the track's object is noticed by itself.
    void Rebuild();

private:
    struct Knot {
        double distance;  // along the curve from its start, world units
        Vector3 position;
        float segmentT;  // curve parameter within segment `segment`
        int segment;
    };
    void EnsureTable() const;
    Vector3 LocalPoint(int segment, float t) const;
    float RollAt(int segment, float t) const;
    int SegmentCount() const;

    mutable std::vector<Knot> _table;
    mutable Matrix4x4 _tableMatrix{0.0f};
    mutable bool _dirty = true;
};

}  // namespace engine
