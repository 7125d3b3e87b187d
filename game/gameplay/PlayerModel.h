// The running character's state, on its model object under the root that the track follower carries: the job
// given by the last gate, the kind of tool in hand, and the sideways shift within `distance` of the track.
// Gates, job tools and task stations call its operations when the model's collider touches them.
// Depends on the character's SkinController, JobToolController and animator on the same object.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "game/gameplay/JobToolController.h"
#include "game/gameplay/JobType.h"
#include "game/gameplay/SkinController.h"

namespace Pelorin {

class Player;

class PlayerModel : public engine::Component {
public:
    static constexpr const char* TouchGateTrigger = "TouchGate";
    static constexpr const char* WalkingTriggerPrefix = "Walking_";

    // Editor-set.
    float moveSpeed = 3.0f;  // sideways world units per second at full deflection
    float distance = 4.0f;   // largest sideways offset from the track, each side
    float getHitAnimTime = 1.5f;
    float hitAnimTime = 1.5f;
    engine::Ref<engine::WorldText> playerJobText;
    float jumpPower = 0.75f;

    // Found on the model's object when it is created; `player` on it or its ancestors.
    engine::Ref<JobToolController> jobToolController;
    engine::Ref<SkinController> skinController;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Player> player;

    // The character's state.
    JobType currentJob = JobType::None;
    JobType currentJobTool = JobType::None;

    JobType CurrentJob() const { return currentJob; }
    JobType CurrentJobTool() const { return currentJobTool; }
    // The held tool is the job's own (also when there is neither).
    bool IsRightJob() const { return currentJob == currentJobTool; }

    // Shifts the model sideways by `x` of full deflection (-1 to 1) for one frame of smoothed frame time.
    // The bound is tested before the step, strictly: one step may end past `distance`, after which steps
    // outward are refused and steps back toward the track are not.
    void MoveTo(float x);
    // A gate was run through: its job, outfit, label and the "TouchGate" trigger. The held tool stays.
    void OnTouchGate(JobType gateJobType);
    // A pickup was touched: the same kind as the held tool grows it; any other kind is taken instead, with
    // the "Walking_<kind>" trigger.
    void OnTouchJobTool(JobType jobToolType);
    // The task time of a tool kind from the tuning record; 0 for None or an unknown kind.
    float GetJobToolTime(JobType jobToolType) const;
    // The held tool object of the held kind, or null.
    JobTool* GetCurrentJobTool() const;

    void VisitFields(engine::FieldVisitor& v) override {
        v("moveSpeed", moveSpeed);
        v("distance", distance);
        v("getHitAnimTime", getHitAnimTime);
        v("hitAnimTime", hitAnimTime);
        v("playerJobText", playerJobText);
        v("jumpPower", jumpPower);
    }
    void Awake() override;
};

}  // namespace Pelorin
