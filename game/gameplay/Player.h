// The character's root: the object that the track follower carries along the track at the tuning record's
// speed. The model with the character's state lies below it. Depends on engine/track and engine/anim.
#pragma once

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/track/TrackFollower.h"

namespace Pelorin {

class Player : public engine::Component {
public:
    // Taken from the root object when it is created.
    engine::TrackFollower* SplineFollower() const { return _splineFollower.Get(); }
    // The timeline the character carries; nothing in the gameplay drives it.
    engine::TimelinePlayer* Playable() const { return _playable.Get(); }

    void Awake() override;

private:
    engine::Ref<engine::TrackFollower> _splineFollower;
    engine::Ref<engine::TimelinePlayer> _playable;
};

}  // namespace Pelorin
