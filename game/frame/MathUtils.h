// Angle helpers of the game. Depends on nothing but the standard library.
#pragma once

namespace Pelorin {

class MathUtils {
public:
    // Wraps a finite angle in degrees into [0, 360] with both ends possible: a negative angle is raised by
    // whole turns until it is at least 0, then one above 360 is lowered until it is at most 360, so 360
    // stays 360 and 720 gives 360. Non-finite angles are a programming error (NaN comes back in release).
    static float Clamp360(float angle);
};

}  // namespace Pelorin
