/*
 * Carries a contact between the character and a station from the collider to the delayed reaction.
 * Derived stations call BeginTask first; it asks their Judge for the outcome, reports it and,
 * unless it is Refused, starts the task through DoTask. They then add what is to come later with
 * RemoveLater, ScheduleFailure or ScheduleReaction. These work as delayed calls that hold Refs and
 * test them when they fire, since the station or the character may be gone by then.
 */
#include "game/gameplay/TaskJob.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/frame/GameTweens.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

std::string_view TaskJob::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Refused:
            return "refused";
        case Outcome::Success:
            return "success";
        case Outcome::Failure:
            return "failure";
        case Outcome::Beaten:
            return "beaten";
        case Outcome::Hit:
            return "hit";
    }
    // Reached only by a value outside the enum, as each enumerator returns from its own case.
    return "refused";
}

TaskJob::Outcome TaskJob::Judge(JobType, JobType) const {
    return Outcome::Refused;
}

void TaskJob::DoTask(PlayerModel& player) {
    engine::StartSequence(*this, player.IE_OnTouchTask());
    player.SetTaskHost(*this);
    const engine::Vector3 s = transform().Position();
    const engine::Vector3 c = player.transform().Position();
    // The height difference is left out, so the character turns without tilting: from (0, 0, 0) a
    // station at (3, 2, 4) gives (3, 0, 4).
    const engine::Vector3 offset{s.x - c.x, 0.0f, s.z - c.z};
    GameTweens::Rotate(player.transform(), engine::Quat::LookRotation(offset, engine::Vec3::Up),
                       GameSettingData::Instance().startTaskRotateTime);
}

engine::Vector3 TaskJob::GetDirection(const engine::Vector3& p1, const engine::Vector3& p2) {
    // With p1 at (3, 0, 0) and p2 at the origin the sum is (3, 1, 0), about (0.95, 0.32, 0) once
    // normalised. Two equal points give straight up.
    return engine::Normalize(p1 - p2 + engine::Vec3::Up);
}

PlayerModel* TaskJob::CharacterOf(engine::Collider& other) {
    return other.GetComponent<PlayerModel>();
}

void TaskJob::DisableOwnCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

engine::Signal<const TaskJob&, TaskJob::Outcome>& TaskJob::Contacts() {
    // Made at the first call and shared by all stations, so a listener binds once for every
    // station.
    static engine::Signal<const TaskJob&, Outcome> contacts;
    return contacts;
}

void TaskJob::Report(const PlayerModel& player, Outcome outcome) const {
    // Only the trace line depends on tracing; the signal is raised either way.
    if (engine::Trace::On())
        engine::Trace::Event("station")
            .Object("object", gameObject())
            .Str("kind", Kind())
            .Str("job", JobName(player.CurrentJob()))
            .Str("tool", JobName(player.CurrentJobTool()))
            .Str("outcome", OutcomeName(outcome));
    Contacts().Invoke(*this, outcome);
}

PlayerModel* TaskJob::BeginTask(engine::Collider& other, Outcome& outcome) {
    PlayerModel* player = CharacterOf(other);
    // Another body leaves before the collider is switched off, so it does not use up the station's
    // one contact.
    if (!player) return nullptr;
    DisableOwnCollider();
    // The caller's `outcome` is written before the refusal check, so it is set even when a refusal
    // returns null; without a character it keeps the value it came with.
    outcome = Judge(player->CurrentJob(), player->CurrentJobTool());
    Report(*player, outcome);
    if (outcome == Outcome::Refused) return nullptr;
    DoTask(*player);
    return player;
}

void TaskJob::ScheduleFailure(PlayerModel& player, std::function<void(PlayerModel&)> failure) {
    // A tool time of 2 s puts the reaction 1 s after the contact.
    ScheduleReaction(player, player.GetJobToolTime(player.CurrentJobTool()) * 0.5f, "failure",
                     std::move(failure));
}

void TaskJob::RemoveLater() {
    // A delayed call rather than a delayed destroy, so that the trace's `removed` line carries the time of
    // the removal itself.
    engine::Ref<TaskJob> self(this);
    engine::Tween::DelayedCall(RemoveDelay, [self] {
        if (self) engine::Destroy(self->gameObject());
    }).SetOwner(gameObject());
}

void TaskJob::ScheduleReaction(PlayerModel& player, float delay, std::string what,
                               std::function<void(PlayerModel&)> reaction) {
    engine::Ref<TaskJob> self(this);
    engine::Ref<PlayerModel> character(&player);
    // Copied now, because a station that is gone can no longer be asked for its path when the
    // warning is written.
    const std::string path = gameObject().Path();
    engine::Tween::DelayedCall(
        delay,
        [self, character, path, what = std::move(what), reaction = std::move(reaction)] {
            // The station is tested first, as the warning about a missing character is logged
            // through it.
            if (!self) {
                engine::Log::Warning("[gameplay] station '", path, "' was removed before its ", what,
                                     "; the reaction is dropped");
                return;
            }
            if (!character) {
                self->Warn("the character is gone before the " + what + "; the reaction is dropped");
                return;
            }
            reaction(*character);
        },
        /*ignoreTimeScale=*/true);
}

void TaskJob::ThrowItems(const std::function<engine::Vector3(const engine::Rigidbody&)>& direction,
                         const engine::Vector3& halfTurn) {
    for (const engine::Ref<engine::Rigidbody>& ref : itemsRib) {
        engine::Rigidbody* item = ref.Get();
        if (!item) continue;  // an item destroyed in the meantime has nothing left to throw
        item->SetUseGravity(true);
        item->AddForce(direction(*item) * force, engine::ForceMode::Impulse);
        // The turn starts from the item's present angles, so each item ends turned by `halfTurn`
        // relative to its own pose.
        const engine::Vector3 euler = item->transform().EulerAngles();
        engine::Tween::RotateEuler(item->transform(), euler + halfTurn, ItemTurnTime);
    }
}

void TaskJob::Warn(std::string_view what) const {
    engine::Log::Warning("[gameplay] ", Kind(), " station '", gameObject().Path(), "': ", what);
}

}  // namespace Pelorin
