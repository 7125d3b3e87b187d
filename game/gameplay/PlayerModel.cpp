#include "game/gameplay/PlayerModel.h"

#include "engine/core/Time.h"
#include "game/gameplay/GameSettingData.h"
#include "game/gameplay/Player.h"

namespace Pelorin {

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
