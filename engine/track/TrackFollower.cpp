#include "engine/track/TrackFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/track/TrackSystem.h"

namespace engine {

namespace {
constexpr EnumEntry kEndNames[] = {{0, "Stop"}, {1, "Loop"}, {2, "PingPong"}};
// A range shorter than this (a fraction of the track) has no room to move in.
constexpr double kEmptyRange = 1e-9;
}  // namespace

std::span<const EnumEntry> EnumNames<TrackEndBehaviour>::Entries() {
    return kEndNames;
}

void TrackFollower::VisitFields(FieldVisitor& v) {
    v("track", track);
    v("speed", speed);
    v("follow", follow);
    v("rangeStart", rangeStart);
    v("endBehaviour", endBehaviour);
    v("applyRotation", applyRotation);
    v("startPosition", startPosition);
}

void TrackFollower::OnValidate() {
    if (!std::isfinite(speed)) {
        Log::Error("[track] TrackFollower on '", gameObject().Path(),
                   "': speed is not a finite number; 0 is used");
        speed = 0.0f;
    }
    if (!(rangeStart >= 0.0f && rangeStart <= 1.0f)) {
        Log::Error("[track] TrackFollower on '", gameObject().Path(), "': rangeStart ", rangeStart,
                   " is not a fraction of the track between 0 and 1; it is clamped");
        rangeStart = std::isfinite(rangeStart) ? std::clamp(rangeStart, 0.0f, 1.0f) : 0.0f;
    }
    if (!(startPosition >= 0.0f && startPosition <= 1.0f)) {
        Log::Error("[track] TrackFollower on '", gameObject().Path(), "': startPosition ", startPosition,
                   " is not a fraction of the range between 0 and 1; it is clamped");
        startPosition = std::isfinite(startPosition) ? std::clamp(startPosition, 0.0f, 1.0f) : 0.0f;
    }
}

void TrackFollower::OnEnable() {
    TrackSystem::Current().Add(*this);
}

void TrackFollower::OnDisable() {
    if (TrackSystem* system = World::Current().FindSubsystem<TrackSystem>()) system->Remove(*this);
}

void TrackFollower::Start() {
    if (!track)
        Log::Warning("[track] TrackFollower on '", gameObject().Path(),
                     "' has no track; it stays where it is");
    // Placed by a Restart before it started: that placement stands.
    if (_placed) return;
    _percent =
        RangeStart() + static_cast<double>(std::clamp(startPosition, 0.0f, 1.0f)) * (1.0 - RangeStart());
    Place();
}

double TrackFollower::RangeStart() const {
    return std::isfinite(rangeStart) ? std::clamp(static_cast<double>(rangeStart), 0.0, 1.0) : 0.0;
}

void TrackFollower::SetFollow(bool on) {
    if (follow == on) return;
    follow = on;
    Record(on ? "resume" : "stop");
}

void TrackFollower::SetRangeStart(float start) {
    rangeStart = std::isfinite(start) ? std::clamp(start, 0.0f, 1.0f) : 0.0f;
    // The object stays where it stands (it may be in the middle of a jump); the next step starts in range.
    if (_percent < RangeStart()) _percent = RangeStart();
}

void TrackFollower::Restart(double positionInRange) {
    if (!std::isfinite(positionInRange)) positionInRange = 0.0;
    const double rs = RangeStart();
    _percent = rs + std::clamp(positionInRange, 0.0, 1.0) * (1.0 - rs);
    _direction = 1;
    _atEnd = false;
    Place();
    Record("restart");
}

void TrackFollower::Step(float deltaTime) {
    if (!follow || !track || !_placed) return;
    const double length = track->Length();
    if (length <= 0.0 || deltaTime <= 0.0f || speed == 0.0f) return;
    const double rs = RangeStart();
    const double span = 1.0 - rs;
    double p = _percent + static_cast<double>(speed) * _direction * deltaTime / length;
    int arrivals = 0;
    // A step long enough to cross the range several times turns or wraps as often; the guard only stops a
    // range too short to hold any step.
    for (int guard = 0; guard < 64; ++guard) {
        // Which way the object goes now (ping-pong turns it) decides which end it can meet.
        const bool towardEnd = (_direction > 0) == (speed > 0.0f);
        const bool over = towardEnd ? p >= 1.0 : p <= rs;
        if (!over) break;
        const double bound = towardEnd ? 1.0 : rs;
        if (endBehaviour == TrackEndBehaviour::Stop || span <= kEmptyRange) {
            p = bound;
            if (!_atEnd) ++arrivals;
            _atEnd = true;
            break;
        }
        ++arrivals;
        if (endBehaviour == TrackEndBehaviour::Loop) {
            p += towardEnd ? -span : span;
        } else {
            p = 2.0 * bound - p;
            _direction = -_direction;
        }
    }
    if (p > rs && p < 1.0) _atEnd = false;
    _percent = std::clamp(p, rs, 1.0);
    Place();
    for (int i = 0; i < arrivals; ++i) {
        Record("end");
        _onEnd.Invoke(*this);
    }
}

void TrackFollower::Place() {
    _placed = true;
    if (!track) return;
    const TrackSample s = track->Evaluate(_percent);
    Transform& t = transform();
    t.SetPosition(s.position);
    if (applyRotation) {
        // Going back along the track (ping-pong, or a negative speed) the object faces the way it goes.
        const bool backward = (_direction > 0) != (speed >= 0.0f);
        t.SetRotation(backward ? s.rotation * Quat::AngleAxis(180.0f, Vec3::Up) : s.rotation);
    }
}

void TrackFollower::Record(const char* action) const {
    if (!Trace::On()) return;
    Trace::Event("follower")
        .Object("object", gameObject())
        .Str("action", action)
        .Num("percent", static_cast<float>(_percent))
        .Num("rangeStart", rangeStart)
        .Num("speed", speed);
}

}  // namespace engine
