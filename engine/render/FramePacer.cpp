/*
 * Measures the time between frames and, with a target rate, sleeps until a deadline that moves on
 * by whole periods, so small sleep errors do not add up.
 */
#include "engine/render/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps most of the way and yields through the last millisecond, which a plain sleep tends to overshoot.
void PreciseSleep(double seconds) {
    const double end = SteadySeconds() + seconds;
    if (seconds > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - 0.001));
    while (SteadySeconds() < end)
        std::this_thread::yield();
}

}  // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, PreciseSleep) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : _clock(std::move(clock)), _sleep(std::move(sleep)) {}

double FramePacer::NextFrame(int targetFps) {
    const double period = 1.0 / (targetFps > 0 ? targetFps : 60);
    double now = _clock();
    if (!_started) {
        _started = true;
        _last = now;
        _deadline = now;
        return period;
    }
    if (targetFps > 0) {
        _deadline += period;
        // At 50 fps a frame over 20 ms past its deadline makes now the new deadline; a smaller
        // delay is kept and made up by shorter sleeps.
        if (now > _deadline + period) {
            _deadline = now;
        } else if (now < _deadline) {
            _sleep(_deadline - now);
            // Read again so that the returned time includes the sleep.
            now = _clock();
        }
    }
    const double delta = now - _last;
    _last = now;
    return delta;
}

}  // namespace engine
