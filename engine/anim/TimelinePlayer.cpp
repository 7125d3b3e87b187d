/*
 * Moves a clock on by the frame's delta while playing, with SetTime applying the hold or wrap at
 * the end.
 */
#include "engine/anim/TimelinePlayer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void TimelinePlayer::VisitFields(FieldVisitor& v) {
    v("playOnAwake", playOnAwake);
    v("duration", duration);
    v("loop", loop);
}

void TimelinePlayer::Awake() {
    if (playOnAwake) Play();
}

void TimelinePlayer::Stop() {
    _state = State::Paused;
    _time = 0.0;
}

void TimelinePlayer::SetTime(double seconds) {
    _time = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    // With duration 2, a time of 5 becomes 1 when looping and 2 when not; the state stays Playing
    // either way.
    if (duration > 0.0f && _time > duration)
        _time = loop ? std::fmod(_time, static_cast<double>(duration)) : duration;
}

void TimelinePlayer::Update() {
    if (_state != State::Playing) return;
    SetTime(_time + engine::Time::DeltaTime());
}

}  // namespace engine
