// Easing curves of the tweening facility: the standard in, out and in-out forms of the usual families.
// Depends on nothing but the standard library.
#pragma once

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

// The eased progress for a linear progress t. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1;
// in between, elastic and back curves leave [0, 1] on purpose. `overshoot` shapes the back curves only; the
// elastic curves have amplitude 1 and a period of 0.3 (0.45 for in-out).
float EaseValue(Ease ease, float t, float overshoot = DefaultOvershoot);

// The ease's name as written in code ("OutBack"), for messages and tests.
const char* EaseName(Ease ease);

}  // namespace engine
