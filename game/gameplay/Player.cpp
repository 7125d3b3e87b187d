/*
 * Caches the follower and timeline from its own object in Awake and sets the run speed once;
 * without a follower it logs an error and stops there.
 */
#include "game/gameplay/Player.h"

#include "engine/core/Log.h"
#include "game/gameplay/GameSettingData.h"

namespace Pelorin {

void Player::Awake() {
    _splineFollower = GetComponent<engine::TrackFollower>();
    _playable = GetComponent<engine::TimelinePlayer>();
    if (!_splineFollower) {
        engine::Log::Error("[gameplay] Player on '", gameObject().Path(),
                           "': no Track.TrackFollower on its object; the character cannot run");
        return;
    }
    _splineFollower->speed = GameSettingData::Instance().moveSpeed;
}

}  // namespace Pelorin
