#include "game/frame/MathUtils.h"

#include <cassert>
#include <cmath>

namespace Pelorin {

float MathUtils::Clamp360(float angle) {
    assert(std::isfinite(angle) && "Clamp360 needs a finite angle");
    // Adding or taking away whole turns one at a time is exact below 2^27 in magnitude, so fmod (always
    // exact) gives the same results there; beyond, a single turn no longer changes a float and the
    // turn-by-turn loop would never end. Only the last step can round: r + 360 for a negative remainder.
    if (angle < 0.0f) {
        const float r = std::fmod(angle, 360.0f);  // in (-360, 0]
        return r == 0.0f ? 0.0f : r + 360.0f;      // whole negative turns end on +0, as the loop does
    }
    if (angle > 360.0f) {
        const float r = std::fmod(angle, 360.0f);  // in [0, 360)
        return r == 0.0f ? 360.0f : r;             // whole turns stop at 360
    }
    return angle;
}

}  // namespace Pelorin
