/*
 * Turns control points into a curve and measures it in world units. LocalPoint gives a point of
 * one segment in local space; EnsureTable samples all segments through the object's matrix and
 * adds up the chord lengths. Length, Evaluate and Project call EnsureTable before they read the
 * table, which is rebuilt only after Rebuild has marked it stale or the matrix has changed.
 * Evaluate goes from a fraction to a distance to a curve parameter, and Project goes from a
 * position back to a fraction.
 */
#include "engine/track/SplineTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Samples per segment of the distance table: enough that the distance of a sample is within a fraction of a
// percent of the true arc length on the tracks a level is made of, and cheap to rebuild.
constexpr int SamplesPerSegment = 64;

// Centripetal knot spacing: the square root of the distance, kept above zero for repeated points.
float KnotGap(const Vector3& a, const Vector3& b) {
    // Points 4 units apart get a gap of 2, points 1 unit apart a gap of 1. The lower bound keeps
    // the divisors in CatmullRom above zero when points coincide.
    return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

// A point of a centripetal Catmull-Rom segment from p1 (t = 0) to p2 (t = 1) (Barry and Goldman's form).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t0 = 0.0f;
    const float t1 = t0 + KnotGap(p0, p1);
    const float t2 = t1 + KnotGap(p1, p2);
    const float t3 = t2 + KnotGap(p2, p3);
    // Only the middle span t1..t2 is drawn; p0 and p3 just shape it. At t = 0, u equals t1 and the
    // blends reduce to p1; at t = 1 they reduce to p2, so neighbouring segments meet.
    const float u = t1 + (t2 - t1) * t;
    const Vector3 a1 = ((t1 - u) * p0 + (u - t0) * p1) / (t1 - t0);
    const Vector3 a2 = ((t2 - u) * p1 + (u - t1) * p2) / (t2 - t1);
    const Vector3 a3 = ((t3 - u) * p2 + (u - t2) * p3) / (t3 - t2);
    const Vector3 b1 = ((t2 - u) * a1 + (u - t0) * a2) / (t2 - t0);
    const Vector3 b2 = ((t3 - u) * a2 + (u - t1) * a3) / (t3 - t1);
    return ((t2 - u) * b1 + (u - t1) * b2) / (t2 - t1);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The distance table and its matrix are left out because they are derived from these fields and
// the transform.
void SplineTrack::VisitFields(FieldVisitor& v) {
    v("points", points);
    v("roll", roll);
    v("closed", closed);
}

void SplineTrack::OnValidate() {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // One NaN here would spread through the running distance to every later knot. The point is
        // replaced rather than removed, so the roll entries keep matching their points.
        if (!Finite(points[i])) {
            Log::Error("[track] SplineTrack on '", gameObject().Path(), "': points[", i,
                       "] is not a finite position; the point is set to the origin");
            points[i] = Vec3::Zero;
        }
    }
    for (std::size_t i = 0; i < roll.size(); ++i) {
        if (!std::isfinite(roll[i])) {
            Log::Error("[track] SplineTrack on '", gameObject().Path(), "': roll[", i,
                       "] is not a finite angle; 0 is used");
            roll[i] = 0.0f;
        }
    }
    if (points.size() < 2)
        Log::Warning("[track] SplineTrack on '", gameObject().Path(), "' has ", points.size(),
                     " point(s); a track needs two or more to have a length");
    Rebuild();
}

void SplineTrack::Rebuild() {
    // Only marks the table stale; the next query that needs it does the work, so several edits in
    // a row cost one rebuild.
    _dirty = true;
}

int SplineTrack::SegmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    // Four points make 3 segments when open and 4 when closed. With two points, closed is ignored.
    return closed && n >= 3 ? n : n - 1;
}

Vector3 SplineTrack::LocalPoint(int segment, float t) const {
    const int n = static_cast<int>(points.size());
    const bool wrap = closed && n >= 3;
    auto at = [&](int i) -> Vector3 {
        // The double modulo also handles the index before the first: with 4 points, -1 becomes 3.
        if (wrap) return points[static_cast<std::size_t>(((i % n) + n) % n)];
        // Beyond the ends the curve is continued straight, so it starts and ends along its first and last
        // legs.
        if (i < 0) return 2.0f * points[0] - points[1];
        if (i >= n)
            return 2.0f * points[static_cast<std::size_t>(n - 1)] - points[static_cast<std::size_t>(n - 2)];
        return points[static_cast<std::size_t>(i)];
    };
    return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

float SplineTrack::RollAt(int segment, float t) const {
    if (roll.empty()) return 0.0f;
    const int n = static_cast<int>(points.size());
    auto at = [&](int i) {
        // Wrapping lets the closing segment blend from the last point's roll to the first's.
        // Angles blend as plain numbers: from 350 to 10 the midpoint is 180, not 0.
        const auto k = static_cast<std::size_t>(((i % n) + n) % n);
        return k < roll.size() ? roll[k] : 0.0f;
    };
    return Mathf::LerpUnclamped(at(segment), at(segment + 1), t);
}

void SplineTrack::EnsureTable() const {
    // The matrix is part of the cache key because lengths are in world units, so scaling the
    // object changes them.
    const Matrix4x4 m = transform().LocalToWorldMatrix();
    if (!_dirty && m == _tableMatrix) return;
    _tableMatrix = m;
    _dirty = false;
    _table.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    _table.reserve(static_cast<std::size_t>(segments * SamplesPerSegment + 1));
    double distance = 0.0;
    Vector3 last = Vector3(m * Vector4(LocalPoint(0, 0.0f), 1.0f));
    // The first knot is stored once, and each segment then adds only t = 1/64 to 1. Three segments
    // give 193 knots, and a joint belongs to the segment that ends there.
    _table.push_back({0.0, last, 0.0f, 0});
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            const float t = static_cast<float>(k) / SamplesPerSegment;
            const Vector3 p = Vector3(m * Vector4(LocalPoint(s, t), 1.0f));
            distance += static_cast<double>(glm::length(p - last));
            last = p;
            _table.push_back({distance, p, t, s});
        }
    }
}

double SplineTrack::Length() const {
    EnsureTable();
    return _table.empty() ? 0.0 : _table.back().distance;
}

double SplineTrack::DistanceToPercent(double distance) const {
    const double length = Length();
    if (length <= 0.0) return 0.0;
    // Clamped on a closed track too: with a length of 20, a distance of 5 gives 0.25 and 25 gives
    // 1.
    return std::clamp(distance / length, 0.0, 1.0);
}

double SplineTrack::PercentToDistance(double percent) const {
    return std::clamp(percent, 0.0, 1.0) * Length();
}

TrackSample SplineTrack::Evaluate(double percent) const {
    TrackSample out;
    EnsureTable();
    if (closed && SegmentCount() >= 3 && (percent < 0.0 || percent > 1.0)) {
        // 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 is not wrapped and stays at the end
        // of the last segment.
        percent = percent - std::floor(percent);
    }
    percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
    out.percent = percent;
    if (_table.empty()) {
        // Without a segment the result is the single point, or the object's own position when
        // there are no points, with the default directions.
        out.position = points.empty() ? transform().Position() : transform().TransformPoint(points[0]);
        out.rotation = Quat::LookRotation(out.forward, out.up);
        return out;
    }
    // The sample at or before that distance, then the curve parameter between it and the next.
    const double want = percent * _table.back().distance;
    auto it = std::upper_bound(_table.begin(), _table.end(), want,
                               [](double d, const Knot& k) { return d < k.distance; });
    // At percent 1 no knot lies beyond the wanted distance, so the index is held at the last knot.
    const std::size_t hi =
        std::min<std::size_t>(static_cast<std::size_t>(it - _table.begin()), _table.size() - 1);
    const std::size_t lo = hi == 0 ? 0 : hi - 1;
    const Knot& a = _table[lo];
    const Knot& b = _table[hi];
    int segment = b.segment;
    // Across a joint, the earlier knot has t = 1 in the previous segment, which is the same place
    // as t = 0 in this one. Starting from 1 would run the parameter backwards.
    const float ta = a.segment == b.segment ? a.segmentT : 0.0f;
    const double span = b.distance - a.distance;
    const float f = span > 0.0 ? static_cast<float>((want - a.distance) / span) : 0.0f;
    float t = ta + (b.segmentT - ta) * std::clamp(f, 0.0f, 1.0f);
    if (lo == hi) {
        segment = a.segment;
        t = a.segmentT;
    }
    const Matrix4x4& m = _tableMatrix;
    out.position = Vector3(m * Vector4(LocalPoint(segment, t), 1.0f));
    // The tangent from a short chord around the point, one-sided at the ends.
    constexpr float h = 1.0f / 1024.0f;
    const Vector3 ahead = Vector3(m * Vector4(LocalPoint(segment, std::min(t + h, 1.0f)), 1.0f));
    const Vector3 behind = Vector3(m * Vector4(LocalPoint(segment, std::max(t - h, 0.0f)), 1.0f));
    Vector3 forward = Normalize(ahead - behind);
    // The short chord can vanish where points coincide; the chord between the two knots is tried
    // next, then world forward, so LookRotation is not given a zero direction.
    if (forward == Vec3::Zero) forward = Normalize(b.position - a.position);
    if (forward == Vec3::Zero) forward = Vec3::Forward;
    const Quaternion level = Quat::LookRotation(forward, Vec3::Up);
    // Multiplying the roll on the right turns about the track's own forward axis, so banking
    // leaves the tangent unchanged.
    out.rotation = level * Quat::AngleAxis(RollAt(segment, t), Vec3::Forward);
    out.forward = forward;
    out.up = out.rotation * Vec3::Up;
    return out;
}

double SplineTrack::Project(const Vector3& worldPoint) const {
    EnsureTable();
    if (_table.size() < 2 || _table.back().distance <= 0.0) return 0.0;
    double best = 0.0;
    float bestDistance = INFINITY;
    // Tests each chord between neighbouring knots, so the cost grows with the number of segments.
    for (std::size_t i = 0; i + 1 < _table.size(); ++i) {
        const Vector3 a = _table[i].position;
        const Vector3 ab = _table[i + 1].position - a;
        const float len2 = glm::dot(ab, ab);
        const float f = len2 > 0.0f ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(worldPoint - (a + ab * f));
        // The strict comparison keeps the earliest of equally near places, so the seam of a closed
        // track gives 0 rather than 1.
        if (d < bestDistance) {
            bestDistance = d;
            // Between knots at distances 2.0 and 2.5, f = 0.4 gives 2.2.
            best = _table[i].distance + (_table[i + 1].distance - _table[i].distance) * f;
        }
    }
    return best / _table.back().distance;
}

}  // namespace engine
