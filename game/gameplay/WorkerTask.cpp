#include "game/gameplay/WorkerTask.h"

#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

TaskJob::Outcome WorkerTask::Judge(JobType, JobType tool) const {
    return tool == JobType::Worker ? Outcome::Success : Outcome::Refused;
}

void WorkerTask::OnTriggerEnter(engine::Collider& other) {
    Outcome outcome = Outcome::Refused;
    PlayerModel* player = BeginTask(other, outcome);
    if (!player) return;
    // The bench has no reaction of its own; the work itself is the success.
    GameplaySounds::Play(SoundKeys::TaskSuccess);
    RemoveLater();
}

}  // namespace Pelorin
