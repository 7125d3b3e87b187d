// Carries its object along a SplineTrack at a speed in world units per second. The follow switch stops the
// object where it is and resumes from there; the usable range starts at `rangeStart` (a fraction of the
// track) and runs to its end; Restart puts the object at a position within that range. At the end of the
// range the follower stops, loops back to the range's start, or turns round (ping-pong, which turns again
// at the range's start), and raises onEnd each time it arrives at an end.
//
// Timing. Followers move in the frame's update phase, before any component's Update (the track system's
// update step), so every Update, sequence, tween and LateUpdate of a frame reads the position of that
// frame. A follower is put at `startPosition` of its range when it starts, and moves by that same frame's
// time right after, as an Update would. Writes the `follower` trace event. Depends on engine/core and
// engine/ui (Signal).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/track/SplineTrack.h"
#include "engine/ui/Signal.h"

namespace engine {

enum class TrackEndBehaviour : std::int32_t { Stop = 0, Loop = 1, PingPong = 2 };

template <>
struct EnumNames<TrackEndBehaviour> {
    static std::span<const EnumEntry> Entries();
};

class TrackFollower final : public Component {
public:
    // Editor-set.
    Ref<SplineTrack> track;
    float speed = 1.0f;       // world units per second along the track
    bool follow = true;       // moving from the start
    float rangeStart = 0.0f;  // start of the usable range, 0..1 of the track
    TrackEndBehaviour endBehaviour = TrackEndBehaviour::Stop;
    bool applyRotation = true;   // the object turns with the track (forward along it, up as its up)
    float startPosition = 0.0f;  // where it stands at first, as a fraction of the usable range

    // Raised at each arrival at an end of the range (the end, or the start when ping-pong turns there).
    Signal<TrackFollower&>& OnEnd() { return _onEnd; }

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Where the object is, as a fraction of the whole track (0..1).
    double Percent() const { return _percent; }
    bool Follow() const { return follow; }
    // Stops in place or resumes from where it stands; writes "stop" or "resume" when the switch changes.
    void SetFollow(bool on);
    // Moves the start of the range (clamped to 0..1); a position before it is brought to it.
    void SetRangeStart(float start);
    // Puts the object at `positionInRange` of the usable range (0: its start, 1: the track's end), going
    // forward again. The follow switch is left as it is.
    void Restart(double positionInRange = 0.0);
    // +1 toward the track's end, -1 back toward the range's start (ping-pong only).
    int Direction() const { return _direction; }

    // Advances by `deltaTime` seconds at `speed`; the track system calls it once per frame.
    void Step(float deltaTime);

private:
    double RangeStart() const;
    void Place();
    void Record(const char* action) const;  // the trace line

    Signal<TrackFollower&> _onEnd;
    double _percent = 0.0;
    int _direction = 1;
    bool _placed = false;
    bool _atEnd = false;  // stopped at the end by the Stop behaviour
};

}  // namespace engine
