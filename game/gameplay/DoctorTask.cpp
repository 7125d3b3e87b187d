/*
 * Carries one contact with the station from judgement to the patient's reaction. The trigger
 * handler gets the character and the outcome from BeginTask, lets the held tool play its part at
 * once, and hands Happy or Failure to a scheduler as a callback. A null character ends the contact
 * before anything is played or scheduled.
 */
#include "game/gameplay/DoctorTask.h"

#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

// The tool is tested before the job, so a doctor carrying the chef's tool is refused, not failed.
// Empty hands are not refused: a doctor with None gets Failure.
TaskJob::Outcome DoctorTask::Judge(JobType job, JobType tool) const {
    if (tool == JobType::Chef || tool == JobType::Artist) return Outcome::Refused;
    return job == JobType::Doctor && tool == JobType::Doctor ? Outcome::Success : Outcome::Failure;
}

void DoctorTask::OnTriggerEnter(engine::Collider& other) {
    Outcome outcome = Outcome::Refused;
    PlayerModel* player = BeginTask(other, outcome);
    if (!player) return;
    // Empty hands have nothing to inject with; the rest of the task goes on as with any tool.
    if (player->CurrentJobTool() != JobType::None) {
        if (JobTool* tool = player->GetCurrentJobTool())
            tool->DoTask(player->transform(), InjectTrigger);
        else
            Warn("the character holds no tool object of kind " + JobName(player->CurrentJobTool()) +
                 " to inject with");
    }
    if (outcome == Outcome::Success) {
        // The cheer is due halfway through the task time: with doctorTime at 1.0 s, 0.5 s is
        // passed as the delay.
        ScheduleReaction(*player, GameSettingData::Instance().doctorTime * 0.5f, "patient's cheer",
                         [this](PlayerModel&) { Happy(); });
    } else {
        ScheduleFailure(*player, [this](PlayerModel& character) { Failure(character); });
    }
    RemoveLater();
}

void DoctorTask::Happy() {
    if (!patientAnimator) {
        Warn("the patient has no animator to cheer with; the cheer is dropped");
        return;
    }
    patientAnimator->SetTrigger(HappyTrigger);
    GameplaySounds::Play(SoundKeys::TaskSuccess);
}

void DoctorTask::Failure(const PlayerModel& player) {
    // An enabled animator would keep posing the patient against the ragdoll's physics. Nothing in
    // this class switches it on again.
    if (patientAnimator) patientAnimator->SetEnabled(false);
    // Copied into the callback below, so every direction is measured from the same point.
    const engine::Vector3 from = player.transform().Position();
    // Each item flies away from the character along its own line.
    ThrowItems(
        [from](const engine::Rigidbody& item) { return GetDirection(item.transform().Position(), from); },
        {0.0f, 0.0f, -180.0f});
    GameplaySounds::Play(SoundKeys::TaskFailure);
    Ragdoll* patient = patientRagdoll.Get();
    if (!patient) {
        Warn("the patient's ragdoll is gone (field 'patientRagdoll'); the patient does not fall");
        return;
    }
    if (patientAnimator) patientAnimator->SetEnabled(false);
    patient->Active(GetDirection(patient->transform().Position(), from));
}

}  // namespace Pelorin
