#include "game/gameplay/WorkerTask.h"

#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

TaskJob::Outcome WorkerTask::Judge(JobType, JobType tool) const {
    return tool == JobType::Worker ? Outcome::Success : Outcome::Refused;
}

void WorkerTask::OnTriggerEnter(engine::Collider& other) {
    PlayerModel* player = CharacterOf(other);
    if (!player) return;
    DisableOwnCollider();
    const Outcome outcome = Judge(player->CurrentJob(), player->CurrentJobTool());
    Report(*player, outcome);
    if (outcome == Outcome::Refused) return;
    DoTask(*player);
    // The bench has no reaction of its own; the work itself is the success.
    GameplaySounds::Play(SoundKeys::TaskSuccess);
    RemoveLater();
}

}  // namespace Pelorin
