#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Weights are shares of the segment, so they live in [0, 1]; that also keeps a segment's time monotonic.
double UsableWeight(float w) {
    return w > 1.0f ? 1.0 : (w > 0.0f ? static_cast<double>(w) : 0.0);
}

double Cubic(double p0, double p1, double p2, double p3, double u) {
    const double v = 1.0 - u;
    return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const double dt = static_cast<double>(b.time) - a.time;
    const double s = (static_cast<double>(time) - a.time) / dt;
    const double v0 = a.value, v1 = b.value;
    const double m0 = a.outTangent * dt, m1 = b.inTangent * dt;

    const bool weightedOut = a.weightedMode == WeightedMode::Out || a.weightedMode == WeightedMode::Both;
    const bool weightedIn = b.weightedMode == WeightedMode::In || b.weightedMode == WeightedMode::Both;
    if (!weightedOut && !weightedIn) {
        const double s2 = s * s, s3 = s2 * s;
        return static_cast<float>((2.0 * s3 - 3.0 * s2 + 1.0) * v0 + (s3 - 2.0 * s2 + s) * m0 +
                                  (-2.0 * s3 + 3.0 * s2) * v1 + (s3 - s2) * m1);
    }

    // Bezier over (normalised time, value); with both weights at 1/3 it is the Hermite segment above.
    const double w0 = weightedOut ? UsableWeight(a.outWeight) : 1.0 / 3.0;
    const double w1 = weightedIn ? UsableWeight(b.inWeight) : 1.0 / 3.0;
    const double x1 = w0, x2 = 1.0 - w1;
    const double y1 = v0 + w0 * m0, y2 = v1 - w1 * m1;
    // x(u) never decreases for weights in [0, 1], so bisection finds the u of this time; its slope may
    // vanish at an end, which would stall Newton's method.
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 48; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (Cubic(0.0, x1, x2, 1.0, mid) < s)
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<float>(Cubic(v0, y1, y2, v1, 0.5 * (lo + hi)));
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    _keys = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    assert(index >= 0 && index < Length() && "key index out of range");
    return _keys[static_cast<std::size_t>(index)];
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    assert(index >= 0 && index < Length() && "key index out of range");
    for (int i = 0; i < Length(); ++i)
        if (i != index && _keys[static_cast<std::size_t>(i)].time == key.time) return -1;
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    assert(index >= 0 && index < Length() && "key index out of range");
    _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Written so that a NaN time lands on the first key instead of past the end.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // front.time < time < back.time, so the segment's end is a key after the first one.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return EvaluateSegment(*(next - 1), *next, time);
}

}  // namespace engine
