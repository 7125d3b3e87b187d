#include "game/gameplay/PlayerModel.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundKeys.h"
#include "game/frame/GameTweens.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Player.h"

namespace Pelorin {

namespace {

// The HUD joystick that the sequences switch off and on; a scene without a HUD has none to switch.
void SetJoystick(bool enabled) {
    if (GameplayUI* hud = GameplayUI::Instance())
        if (engine::FloatingJoystick* joystick = hud->Joystick()) joystick->SetEnabled(enabled);
}

engine::TrackFollower* FollowerOf(const PlayerModel& model) {
    return model.player ? model.player->SplineFollower() : nullptr;
}

void SetFollow(const PlayerModel& model, bool follow) {
    if (engine::TrackFollower* follower = FollowerOf(model)) follower->SetFollow(follow);
}

void Trigger(engine::Animator* animator, const std::string& name) {
    if (animator) animator->SetTrigger(name);
}

}  // namespace

// The sequences hold the character and the boxer by weak reference: either may go while a sequence waits
// (its host is the station or boxer, not the character), and then the steps that need it do nothing.
struct PlayerSequences {
    static engine::Sequence Task(engine::Ref<PlayerModel> self) {
        const float wait = self->GetJobToolTime(self->currentJobTool);
        SetFollow(*self, false);
        SetJoystick(false);
        Trigger(self->animator.Get(), JobName(self->currentJobTool));
        self->_taskPending = true;
        self->_taskDue = engine::Time::GameTime() + wait;
        self->_taskHost.Reset();
        self->_taskHostSet = false;
        co_await engine::WaitForSeconds{wait};
        if (self) self->TurnBackFromTask();
    }

    // The rest of a task whose host went before the turn back.
    static engine::Sequence FinishTask(engine::Ref<PlayerModel> self) {
        const double remaining = self->_taskDue - engine::Time::GameTime();
        if (remaining > 0.0) co_await engine::WaitForSeconds{static_cast<float>(remaining)};
        if (self && self->_taskPending) self->TurnBackFromTask();
    }

    static engine::Sequence GetHit(engine::Ref<PlayerModel> self, engine::Ref<Boxer> boxer, float percent) {
        SetJoystick(false);
        SetFollow(*self, false);
        if (boxer) Trigger(boxer->Animator(), Boxer::BoxingTrigger);
        co_await engine::WaitForSeconds{GameSettingData::Instance().boxingTime * 0.5f};
        if (!self) co_return;
        Trigger(self->animator.Get(), PlayerModel::GetHitTrigger);
        GameplaySounds::Play(SoundKeys::CharacterHit);
        if (boxer) percent = boxer->percentRestart;
        engine::StartSequence(*self, self->IE_DoJumpGetHit(percent));
    }

    static engine::Sequence JumpBack(engine::Ref<PlayerModel> self, float percentRestart) {
        if (!self->player) {
            engine::Log::Warning("[gameplay] PlayerModel on '", self->gameObject().Path(),
                                 "': no Player above it to throw back; the hit is dropped");
            co_return;
        }
        engine::Transform& root = self->player->transform();
        const GameSettingData& setting = GameSettingData::Instance();
        const engine::Vector3 p = root.Position();
        // Tweens run after the frame's sequences, so this sequence sees the landing one frame late; the
        // pause is counted from the landing itself.
        auto landedAt = std::make_shared<double>(-1.0);
        const engine::Tween jump = engine::Tween::Jump(root, {p.x, p.y, p.z - setting.rangeGetHit},
                                                       self->jumpPower, 1, self->getHitAnimTime, false)
                                       .SetEase(engine::Ease::Linear)
                                       .OnComplete([landedAt] { *landedAt = engine::Time::GameTime(); });
        co_await engine::WaitForTween(jump);
        const double late = *landedAt >= 0.0 ? engine::Time::GameTime() - *landedAt : 0.0;
        co_await engine::WaitForSeconds{std::max(0.0f, PlayerModel::RestartPause - static_cast<float>(late))};
        if (!self) co_return;
        if (engine::TrackFollower* follower = FollowerOf(*self)) {
            follower->SetRangeStart(percentRestart);
            follower->SetFollow(true);
            follower->Restart(0.0);
            follower->speed = GameSettingData::Instance().moveSpeed;
        }
        SetJoystick(true);
    }

    static engine::Sequence Attack(engine::Ref<PlayerModel> self, engine::Ref<Boxer> boxer) {
        SetJoystick(false);
        if (boxer)
            if (engine::Collider* collider = boxer->Collider()) collider->SetEnabled(false);
        co_await engine::WaitForSeconds{GameSettingData::Instance().boxingTime * 0.5f};
        if (!self || !boxer) co_return;
        const engine::Vector3 b = boxer->transform().Position();
        Trigger(boxer->Animator(), Boxer::GetHitTrigger);
        GameplaySounds::Play(SoundKeys::BoxerBlow);
        // The last step comes with the landing: tweens run after the frame's sequences, so a step after the
        // wait would come one frame late. The jump's target is the boxer, the host, so it ends with it.
        const engine::Tween jump =
            engine::Tween::Jump(boxer->transform(), {b.x, b.y, b.z + GameSettingData::Instance().rangeGetHit},
                                self->jumpPower, 1, self->getHitAnimTime * 0.5f, false)
                .SetEase(engine::Ease::Linear)
                .OnComplete([] { SetJoystick(false); });
        co_await engine::WaitForTween(jump);
    }
};

engine::Sequence PlayerModel::IE_OnTouchTask() {
    return PlayerSequences::Task(engine::Ref<PlayerModel>(this));
}

engine::Sequence PlayerModel::IE_GetHit(Boxer& boxer) {
    return PlayerSequences::GetHit(engine::Ref<PlayerModel>(this), engine::Ref<Boxer>(&boxer),
                                   boxer.percentRestart);
}

engine::Sequence PlayerModel::IE_DoJumpGetHit(float percentRestart) {
    return PlayerSequences::JumpBack(engine::Ref<PlayerModel>(this), percentRestart);
}

engine::Sequence PlayerModel::IE_Attack(Boxer& boxer) {
    return PlayerSequences::Attack(engine::Ref<PlayerModel>(this), engine::Ref<Boxer>(&boxer));
}

void PlayerModel::SetTaskHost(engine::Component& host) {
    if (!_taskPending) return;  // the task already turned back (no wait and no host needed)
    _taskHost = &host;
    _taskHostSet = true;
}

void PlayerModel::Update() {
    // The host of a task that has not turned back is gone (a station removed before a long task ended):
    // the character takes the rest of the task over, so that its run does not stay stopped for good.
    if (!_taskPending || _taskHost || !_taskHostSet) return;
    _taskHostSet = false;
    engine::Log::Warning(
        "[gameplay] the station that hosted the character's task was removed before the task "
        "ended; the character finishes the task by itself");
    engine::StartSequence(*this, PlayerSequences::FinishTask(engine::Ref<PlayerModel>(this)));
}

void PlayerModel::TurnBackFromTask() {
    _taskPending = false;
    _taskHost.Reset();
    _taskHostSet = false;
    engine::Ref<PlayerModel> self(this);
    GameTweens::Rotate(transform(), engine::Quat::Identity, GameSettingData::Instance().endTaskRotateTime)
        .OnComplete([self] {
            if (!self) return;
            SetFollow(*self, true);
            SetJoystick(true);
        });
}

void PlayerModel::Awake() {
    jobToolController = GetComponent<JobToolController>();
    skinController = GetComponent<SkinController>();
    animator = GetComponent<engine::Animator>();
    player = GetComponentInParent<Player>();
}

void PlayerModel::MoveTo(float x) {
    engine::Vector3 p = transform().LocalPosition();
    if (x > 0.0f && p.x > distance) return;
    if (x <= 0.0f && p.x < -distance) return;
    p.x += moveSpeed * x * engine::Time::SmoothDeltaTime();
    transform().SetLocalPosition(p);
}

void PlayerModel::OnTouchGate(JobType gateJobType) {
    currentJob = gateJobType;
    const std::string name = JobName(gateJobType);
    if (skinController) skinController->SetSkin(name);
    if (playerJobText) playerJobText->text = name;
    if (animator) animator->SetTrigger(TouchGateTrigger);
}

void PlayerModel::OnTouchJobTool(JobType jobToolType) {
    if (currentJobTool != JobType::None && currentJobTool == jobToolType) {
        if (jobToolController) jobToolController->UpgradeJobTool(jobToolType);
        return;
    }
    currentJobTool = jobToolType;
    if (jobToolController) jobToolController->CollectJobTool(jobToolType);
    if (animator) animator->SetTrigger(WalkingTriggerPrefix + JobName(jobToolType));
}

float PlayerModel::GetJobToolTime(JobType jobToolType) const {
    const GameSettingData& setting = GameSettingData::Instance();
    switch (jobToolType) {
        case JobType::Doctor:
            return setting.doctorTime;
        case JobType::Artist:
            return setting.artTime;
        case JobType::Chef:
            return setting.chefTime;
        case JobType::Boxing:
            return setting.boxingTime;
        case JobType::Worker:
            return setting.workerTime;
        case JobType::Fireman:
            return setting.firemanTime;
        default:
            return 0.0f;
    }
}

JobTool* PlayerModel::GetCurrentJobTool() const {
    return jobToolController ? jobToolController->GetCurrentJobTool(currentJobTool) : nullptr;
}

}  // namespace Pelorin
