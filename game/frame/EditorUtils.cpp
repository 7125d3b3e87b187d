#include "game/frame/EditorUtils.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Gizmos.h"
#include "engine/core/Random.h"

namespace Pelorin {

std::mt19937& EditorUtils::Rng() {
    static std::mt19937 rng;
    return rng;
}

std::uint64_t EditorUtils::RngBelow(std::uint64_t bound) {
    constexpr std::uint64_t Outputs = std::uint64_t{1} << 32;  // mt19937 gives 32 random bits per call
    assert(bound >= 1 && bound <= Outputs && "Shuffle handles up to 2^32 elements");
    // Draws past the last whole multiple of `bound` are redrawn, so every result is equally likely.
    const std::uint64_t limit = Outputs - Outputs % bound;
    std::uint64_t r = 0;
    do {
        r = static_cast<std::uint64_t>(Rng()());
    } while (r >= limit);
    return r % bound;
}

std::vector<std::size_t> EditorUtils::RandomOrder(std::size_t n) {
    struct Keyed {
        std::array<std::uint32_t, 4> key;  // 128 random bits, the size of a GUID: ties are out of reach
        std::size_t index;
    };
    std::vector<Keyed> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (auto& word : keyed[i].key)
            word = engine::Random::NextUInt();
        keyed[i].index = i;
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = keyed[i].index;
    return order;
}

void EditorUtils::DrawGizmoDisk(const engine::Transform& t, float radius) {
    const engine::Matrix4x4 saved = engine::Gizmos::Matrix();
    const engine::Matrix4x4 placed = glm::translate(engine::Matrix4x4(1.0f), t.Position()) *
                                     glm::mat4_cast(t.Rotation()) *
                                     glm::scale(engine::Matrix4x4(1.0f), {1.0f, GizmoDiskThickness, 1.0f});
    engine::Gizmos::SetMatrix(placed);
    engine::Gizmos::DrawWireSphere(engine::Vec3::Zero, radius);
    engine::Gizmos::SetMatrix(saved);
}

int EditorUtils::AddOrEditKeyFrame(engine::AnimationCurve& curve, const engine::Keyframe& key) {
    if (curve.AddKey(key) != -1) return 0;
    // The curve refused the key because one sits at its time. The key replaced is the nearest one within
    // 0.001, which is that key: a neighbour just below the time must neither be lost nor end up sharing it.
    constexpr float Tolerance = 0.001f;
    std::vector<engine::Keyframe> keys = curve.Keys();
    auto nearest = keys.end();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const float distance = std::abs(it->time - key.time);
        if (distance <= Tolerance && (nearest == keys.end() || distance < std::abs(nearest->time - key.time)))
            nearest = it;
    }
    if (nearest == keys.end()) return 0;
    *nearest = key;
    curve.SetKeys(std::move(keys));
    return 1;
}

bool EditorUtils::RandomPercentage(float percent) {
    return engine::Random::Range(0.0f, 99.99f) < percent;
}

}  // namespace Pelorin
