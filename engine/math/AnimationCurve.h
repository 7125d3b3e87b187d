// A curve of keyframes evaluated by time: cubic Hermite segments shaped by the keys' tangents, or weighted
// Bezier segments where a key's in or out weight is in use. Plain values; depends on nothing but the
// standard library.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Which of a key's tangent weights shape the segments next to it; an unused side behaves as a weight of 1/3,
// which is the plain Hermite segment.
enum class WeightedMode : std::int32_t { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    static constexpr float DefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key, value per second
    float outTangent = 0.0f;
    float inWeight = DefaultWeight;  // share of the segment's duration, used in [0, 1]
    float outWeight = DefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float inT, float outT)
        : time(t), value(v), inTangent(inT), outTangent(outT) {}
    constexpr Keyframe(float t, float v, float inT, float outT, float inW, float outW)
        : time(t), value(v), inTangent(inT), outTangent(outT), inWeight(inW), outWeight(outW) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys are sorted by time; see SetKeys.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Inserts the key in time order and returns its index, or -1 when a key at exactly that time exists
    // (the curve is then unchanged).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Replaces every key. The keys are sorted by time, keeping the given order among equal times (two keys
    // at one time make a step); none is dropped.
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const;

    // Replaces the key at `index` with `key` and returns the key's new index; -1 when another key already
    // sits at key.time (nothing changes then).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    // The curve's value at `time`: the first key's value before it, the last key's value after it, the
    // value of the only key, 0 with no keys. An infinite tangent on either end of a segment holds the
    // segment's first value until the next key (a step).
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
