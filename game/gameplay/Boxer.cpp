/*
 * Settles what happens when the character runs into a boxer: the verdict from its job and tool is
 * reported, then the matching fight is started as a sequence hosted by the boxer.
 */
#include "game/gameplay/Boxer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sequence/Sequence.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

TaskJob::Outcome Boxer::Judge(JobType job, JobType tool) const {
    return job == JobType::Boxing && tool == JobType::Boxing ? Outcome::Beaten : Outcome::Hit;
}

void Boxer::OnValidate() {
    // Written as a negated range check so that NaN, which fails every comparison, is caught as
    // well. 1.5 becomes 1, while NaN and infinity become 0.
    if (!(percentRestart >= 0.0f && percentRestart <= 1.0f)) {
        engine::Log::Error("[gameplay] Boxer on '", gameObject().Path(), "': percentRestart ", percentRestart,
                           " is not a fraction of the track between 0 and 1; it is clamped");
        percentRestart = std::isfinite(percentRestart) ? std::clamp(percentRestart, 0.0f, 1.0f) : 0.0f;
    }
}

void Boxer::Awake() {
    _animator = GetComponentInChildren<engine::Animator>();
    _rib = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
}

void Boxer::OnTriggerEnter(engine::Collider& other) {
    PlayerModel* player = CharacterOf(other);
    if (!player) return;
    // The boxer keeps its collider: a character it hits meets it again when its run comes back here.
    const Outcome outcome = Judge(player->CurrentJob(), player->CurrentJobTool());
    // Job and tool are judged once, before any sequence starts, so the report and the branch below
    // share one verdict.
    Report(*player, outcome);
    if (outcome == Outcome::Beaten) {
        engine::StartSequence(*this, player->IE_OnTouchTask());
        player->SetTaskHost(*this);
        engine::StartSequence(*this, player->IE_Attack(*this));
    } else {
        engine::StartSequence(*this, player->IE_GetHit(*this));
    }
}

}  // namespace Pelorin
