// A timeline player: the clock of a designed sequence of animation that a character may carry. It counts
// its time while playing, up to `duration`, and then holds or wraps. Nothing else is attached to it: the
// game holds one on the character's root and never drives it. Depends on engine/core.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TimelinePlayer final : public Component {
public:
    enum class State { Paused, Playing };

    // Editor-set.
    bool playOnAwake = false;
    float duration = 0.0f;  // seconds; 0: no end
    bool loop = false;      // wraps at the end instead of holding there

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    void Play() { _state = State::Playing; }
    void Pause() { _state = State::Paused; }
    // Back to time 0, paused.
    void Stop();
    State GetState() const { return _state; }
    double Time() const { return _time; }
    void SetTime(double seconds);

private:
    State _state = State::Paused;
    double _time = 0.0;
};

}  // namespace engine
