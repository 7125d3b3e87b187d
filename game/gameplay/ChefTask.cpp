/*
 * Runs the chef's station, where a dish is served to diners. Judge gives the verdict, and
 * OnTriggerEnter turns it into a served dish with a later cheer, a badly served dish, or a later
 * throw of the items and the diner. The reactions run after the contact, so each checks its scene
 * references again and warns when one is gone.
 */
#include "game/gameplay/ChefTask.h"

#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

TaskJob::Outcome ChefTask::Judge(JobType job, JobType tool) const {
    // The tool is looked at first: a doctor's or artist's tool is refused even from a chef.
    // Anything else short of chef in both, empty hands included, is a failure.
    if (tool == JobType::Doctor || tool == JobType::Artist) return Outcome::Refused;
    return job == JobType::Chef && tool == JobType::Chef ? Outcome::Success : Outcome::Failure;
}

void ChefTask::OnTriggerEnter(engine::Collider& other) {
    Outcome outcome = Outcome::Refused;
    PlayerModel* player = BeginTask(other, outcome);
    if (!player) return;
    if (outcome == Outcome::Success) {
        ServeDish(*player, ShowWinTrigger);
        // The cheer is scheduled apart from the dish, at half of chefTime, so it still comes when
        // ServeDish has dropped the dish.
        ScheduleReaction(*player, GameSettingData::Instance().chefTime * 0.5f, "diners' cheer",
                         [this](PlayerModel&) { Happy(); });
    } else if (player->CurrentJobTool() == JobType::Chef) {
        // The chef's dish from someone who is no chef: it is served, badly, and that is all.
        ServeDish(*player, ShowLoseTrigger);
        GameplaySounds::Play(SoundKeys::TaskFailure);
    } else {
        ScheduleFailure(*player, [this](PlayerModel& character) { Failure(character); });
    }
    // Reached on each path once BeginTask has returned a character, whatever the outcome.
    RemoveLater();
}

void ChefTask::ServeDish(PlayerModel& player, const char* status) {
    JobTool* dish = player.GetCurrentJobTool();
    if (!dish) {
        Warn("the character holds no chef's tool object to serve; the dish is dropped");
        return;
    }
    if (!trayTransform) {
        Warn("field 'trayTransform' is not set; the dish is dropped");
        return;
    }
    dish->DoTask(*trayTransform, status);
}

void ChefTask::Happy() {
    if (!dinersAnimator) {
        Warn("the diners have no animator to cheer with; the cheer is dropped");
        return;
    }
    dinersAnimator->SetTrigger(HappyTrigger);
    GameplaySounds::Play(SoundKeys::TaskSuccess);
}

void ChefTask::Failure(const PlayerModel& player) {
    // The throw is aimed from the character through the diner, so without the diner there is no throw.
    Ragdoll* diner = dinersRagdoll.Get();
    if (!diner) {
        Warn("the diner's ragdoll is gone (field 'dinersRagdoll'); the failure reaction is dropped");
        return;
    }
    if (dinersAnimator) dinersAnimator->SetEnabled(false);
    // Worked out once and captured by value, so the items and the diner all fly the same way.
    const engine::Vector3 direction =
        GetDirection(diner->transform().Position(), player.transform().Position());
    ThrowItems([direction](const engine::Rigidbody&) { return direction; }, {180.0f, 0.0f, 0.0f});
    GameplaySounds::Play(SoundKeys::TaskFailure);
    if (dinersAnimator) dinersAnimator->SetEnabled(false);
    diner->Active(direction);
}

}  // namespace Pelorin
