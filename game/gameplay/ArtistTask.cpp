/*
 * Judges the job and tool a character brings to the easel, then schedules the matching reaction.
 * OnTriggerEnter gets the player and the outcome from BeginTask; success is scheduled with artTime
 * and swaps the pictures, while the other branch throws the items, and each reaction plays its own
 * sound.
 */
#include "game/gameplay/ArtistTask.h"

#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

TaskJob::Outcome ArtistTask::Judge(JobType job, JobType tool) const {
    // The tool decides first: an artist holding the doctor's tool is refused, while an artist with
    // no tool falls through to Failure.
    if (tool == JobType::Doctor || tool == JobType::Chef) return Outcome::Refused;
    return job == JobType::Artist && tool == JobType::Artist ? Outcome::Success : Outcome::Failure;
}

void ArtistTask::Awake() {
    if (pictureWin) pictureWin->SetActive(false);
    if (picture) picture->SetActive(true);
}

void ArtistTask::OnTriggerEnter(engine::Collider& other) {
    Outcome outcome = Outcome::Refused;
    PlayerModel* player = BeginTask(other, outcome);
    // Without a player nothing is scheduled, and RemoveLater is not reached either.
    if (!player) return;
    if (outcome == Outcome::Success) {
        ScheduleReaction(*player, GameSettingData::Instance().artTime, "finished picture",
                         [this](PlayerModel&) { Success(); });
    } else {
        ScheduleFailure(*player, [this](PlayerModel& character) { Failure(character); });
    }
    RemoveLater();
}

void ArtistTask::Success() {
    if (picture) picture->SetActive(false);
    if (pictureWin) pictureWin->SetActive(true);
    GameplaySounds::Play(SoundKeys::TaskSuccess);
}

void ArtistTask::Failure(const PlayerModel& player) {
    // One direction for every item: from the character toward the easel.
    const engine::Vector3 direction = GetDirection(transform().Position(), player.transform().Position());
    ThrowItems([direction](const engine::Rigidbody&) { return direction; }, {-180.0f, 0.0f, 0.0f});
    GameplaySounds::Play(SoundKeys::TaskFailure);
}

}  // namespace Pelorin
