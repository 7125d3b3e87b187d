// Easing curves of the tweening facility: the standard in, out and in-out forms of the usual families.
// Depends on nothing but the standard library.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Ease::OutQuad is the default of every tween that sets none.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;
// How far the back eases swing past their ends (about 10 %).
inline constexpr float DefaultOvershoot = 1.70158f;

// The ease's name as written in code ("OutBack"), for messages and tests.
const char* EaseName(Ease ease);

namespace detail {

inline constexpr float Pi = 3.14159265358979f;

inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The power as a fixed number of products, so that each ease compiles to a few multiplications.
template <int N>
inline float Pow(float base) {
    float r = 1.0f;
    for (int i = 0; i < N; ++i)
        r *= base;
    return r;
}

// The in, out and in-out forms of t^n.
template <int N>
inline float InPow(float t) {
    return Pow<N>(t);
}
template <int N>
inline float OutPow(float t) {
    return 1.0f - Pow<N>(1.0f - t);
}
template <int N>
inline float InOutPow(float t) {
    return t < 0.5f ? Pow<N - 1>(2.0f) * Pow<N>(t) : 1.0f - Pow<N>(-2.0f * t + 2.0f) * 0.5f;
}

}  // namespace detail

// The eased progress for a linear progress t. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1;
// in between, elastic and back curves leave [0, 1] on purpose. `s`, the overshoot, shapes the back curves
// only; the elastic curves have amplitude 1 and a period of 0.3 (0.45 for in-out). In line, since the tween
// phase evaluates one for every running tween.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t, float s = DefaultOvershoot) {
    using namespace detail;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return InOutPow<2>(t);
        case Ease::InCubic:
            return InPow<3>(t);
        case Ease::OutCubic:
            return OutPow<3>(t);
        case Ease::InOutCubic:
            return InOutPow<3>(t);
        case Ease::InQuart:
            return InPow<4>(t);
        case Ease::OutQuart:
            return OutPow<4>(t);
        case Ease::InOutQuart:
            return InOutPow<4>(t);
        case Ease::InQuint:
            return InPow<5>(t);
        case Ease::OutQuint:
            return OutPow<5>(t);
        case Ease::InOutQuint:
            return InOutPow<5>(t);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;  // period 0.3
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * Pi / 4.5f;  // period 0.45
            return t < 0.5f
                       ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                       : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            const float u = 2.0f * t;
            return t < 0.5f ? (u * u * ((s2 + 1.0f) * u - s2)) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) * ((s2 + 1.0f) * (u - 2.0f) + s2) + 2.0f) * 0.5f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

}  // namespace engine
