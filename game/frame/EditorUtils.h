// Small generic helpers for game code: random picks from and shuffles of collections, an emptiness test,
// copying one component's editor-set fields onto another, a disk gizmo, adding or replacing a curve key, a
// percentage roll and degree-to-radian conversion. Depends on engine/core (objects, random, field tapes,
// gizmos) and engine/math (curves). Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <random>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/FieldTape.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"

namespace Pelorin {

class EditorUtils {
public:
    // Vertical scale that flattens the sphere of DrawGizmoDisk into a disk.
    static constexpr float GizmoDiskThickness = 0.01f;

    // The shared generator of Shuffle: default-seeded, made at first use and never reseeded here.
    static std::mt19937& Rng();

    // One element chosen at random (through GetRandomElements(list, 1)); empty for an empty sequence.
    template <std::ranges::input_range R>
    static std::optional<std::ranges::range_value_t<R>> GetRandomElement(R&& list) {
        auto picked = GetRandomElements(std::forward<R>(list), 1);
        if (picked.empty()) return std::nullopt;
        return std::move(picked.front());
    }

    // Copies of `elementsCount` elements from distinct positions, in random order; the count is clamped to
    // [0, size]. Each element gets a fresh random 128-bit key from engine::Random and the first elements in
    // key order are taken. A sequence without random access is first copied into a vector.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> GetRandomElements(R&& list, int elementsCount) {
        using V = std::ranges::range_value_t<R>;
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            const auto n = static_cast<std::size_t>(std::ranges::size(list));
            const std::vector<std::size_t> order = RandomOrder(n);
            const std::size_t count = std::min(n, static_cast<std::size_t>(std::max(elementsCount, 0)));
            std::vector<V> out;
            out.reserve(count);
            auto first = std::ranges::begin(list);
            for (std::size_t i = 0; i < count; ++i)
                out.push_back(first[static_cast<std::ranges::range_difference_t<R>>(order[i])]);
            return out;
        } else {
            std::vector<V> copy;
            for (auto&& element : list)
                copy.push_back(element);
            return GetRandomElements(copy, elementsCount);
        }
    }

    // Shuffles in place with Rng (Fisher-Yates: for n from the size down to 2, swap element n - 1 with one
    // drawn uniformly from [0, n - 1]). The draws are the same on every platform for the same Rng state.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static void Shuffle(R&& list) {
        const auto first = std::ranges::begin(list);
        using D = std::ranges::range_difference_t<R>;
        for (auto n = static_cast<std::uint64_t>(std::ranges::size(list)); n >= 2; --n) {
            const std::uint64_t k = RngBelow(n);
            std::iter_swap(first + static_cast<D>(k), first + static_cast<D>(n - 1));
        }
    }

    // True when the sequence has no element; a sized one is asked its size, any other only for its first
    // element.
    template <std::ranges::range R>
    static bool IsNullOrEmpty(R&& list) {
        if constexpr (std::ranges::sized_range<R>)
            return std::ranges::size(list) == 0;
        else
            return std::ranges::begin(list) == std::ranges::end(list);
    }
    // True for a null pointer, else as above.
    template <std::ranges::range R>
    static bool IsNullOrEmpty(R* list) {
        return !list || IsNullOrEmpty(*list);
    }

    // Copies the editor-set fields of `other` onto `comp` and returns `comp` as a T. Nothing is copied and
    // nullptr comes back when the two differ in run-time type. Only the fields that run-time type declares
    // itself are copied (engine::VisitDeclaredFields), also when T is one of its bases: inherited fields keep
    // comp's values. References are copied as they stand; private state that is not an editor-set field is
    // not copied.
    template <class T>
    static T* GetCopyOf(engine::Component& comp, T& other) {
        static_assert(std::is_base_of_v<engine::Component, T>, "GetCopyOf copies components");
        if (typeid(comp) != typeid(other)) return nullptr;
        T* target = dynamic_cast<T*>(&comp);
        if (!target || target == &other) return target;
        DeclaredFields from{other};
        DeclaredFields to{*target};
        engine::FieldTape::Record(from).Play(to);
        return target;
    }

    // Adds a new T to `go` (its Awake and OnEnable run first, as for any added component) and copies the
    // fields of `toAdd` onto it with GetCopyOf; nullptr when `toAdd` is of a type derived from T.
    template <class T>
    static T* AddComponent(engine::GameObject& go, T& toAdd) {
        return GetCopyOf(go.AddComponent<T>(), toAdd);
    }

    // A flat wire ring of `radius` in the local horizontal plane of `t`, through engine::Gizmos; the gizmo
    // matrix is restored afterwards.
    static void DrawGizmoDisk(const engine::Transform& t, float radius);

    // Adds the key and returns 0; when the curve already holds a key at that time, replaces that key whole
    // (time, value, tangents, weights) and returns 1.
    static int AddOrEditKeyFrame(engine::AnimationCurve& curve, const engine::Keyframe& key);

    // True when a float drawn uniformly from [0, 99.99] is below `percent`: 100 always passes, 0 never does.
    static bool RandomPercentage(float percent);

    // Degrees to radians by pi/180 rounded to single precision, in both forms (the double form widens that
    // same single-precision factor), so both give the same results as the game always had.
    static constexpr double ToRadians(double val) { return val * static_cast<double>(DegreesToRadians); }
    static constexpr float ToRadians(float val) { return val * DegreesToRadians; }

private:
    static constexpr float DegreesToRadians = 0.0174532924f;

    // The part of a component's field list that its run-time type declares itself.
    struct DeclaredFields {
        engine::Component& component;
        void VisitFields(engine::FieldVisitor& v) { engine::VisitDeclaredFields(component, v); }
    };

    // 0..n-1 sorted by fresh random keys.
    static std::vector<std::size_t> RandomOrder(std::size_t n);
    // Uniform in [0, bound) from Rng, without modulo bias.
    static std::uint64_t RngBelow(std::uint64_t bound);
};

}  // namespace Pelorin
