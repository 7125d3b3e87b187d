// Holds a window's frames to the target frame rate: each frame is due one period after the one before, and
// the pacer sleeps until then. A run that falls more than a frame behind starts counting afresh instead of
// rushing to catch up. The clock and the sleep can be replaced (tests). Depends on the standard library.
#pragma once

#include <functional>

namespace engine {

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, steadily rising
    using Sleep = std::function<void(double)>;  // waits about that many seconds

    FramePacer();  // the steady clock and a real sleep
    FramePacer(Clock clock, Sleep sleep);

    // Waits until the next frame is due at `targetFps` (at once for 0 or less) and returns the real seconds
    // since the previous frame began. The first frame gets one period (1/60 s when uncapped).
    double NextFrame(int targetFps);
    // Forget the last frame: the next one gets one period again (after a pause, say).
    void Restart() { _started = false; }

private:
    Clock _clock;
    Sleep _sleep;
    bool _started = false;
    double _last = 0.0;
    double _deadline = 0.0;
};

}  // namespace engine
