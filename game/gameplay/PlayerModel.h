// The running character's state, on its model object under the root that the track follower carries: the job
// given by the last gate, the kind of tool in hand, and the sideways shift within `distance` of the track.
// Gates, job tools and task stations call its operations when the model's collider touches them, and it
// makes the four timed sequences that stop and restart the run: the task at a station, being hit by a
// boxer, the jump back and restart, and the attack on a boxer.
// Depends on the character's SkinController, JobToolController and animator on the same object, the track
// follower on its root and the HUD's joystick (GameplayUI), which the sequences switch off and on.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/sequence/Sequence.h"
#include "game/gameplay/JobToolController.h"
#include "game/gameplay/JobType.h"
#include "game/gameplay/SkinController.h"

namespace Pelorin {

class Boxer;
class Player;

class PlayerModel : public engine::Component {
public:
    static constexpr const char* TouchGateTrigger = "TouchGate";
    static constexpr const char* WalkingTriggerPrefix = "Walking_";
    static constexpr const char* GetHitTrigger = "GetHit";
    static constexpr float RestartPause = 0.2f;  // s between the landing of the jump back and the restart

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

    // The timed sequences, each new and not started; the caller starts it on a host of its choice and it
    // ends with its host. Waits count game time; the turns and jumps are tweens.
    // The task: stop, joystick off, the held tool's trigger ("None" with empty hands), wait the tool's task
    // time, then turn back to the identity rotation over endTaskRotateTime; when the turn ends the run
    // resumes and the joystick comes back on.
    engine::Sequence IE_OnTouchTask();
    // Being hit: joystick off, stop, the boxer's "Boxing"; after boxingTime / 2 the character's "GetHit"
    // and the jump back (IE_DoJumpGetHit, started on this component).
    engine::Sequence IE_GetHit(Boxer& boxer);
    // The jump back: the root jumps rangeGetHit toward -z, jumpPower high, over getHitAnimTime; 0.2 s after
    // landing the follower's range starts at `percentRestart`, the run restarts there at the tuning
    // record's moveSpeed and the joystick comes back on.
    engine::Sequence IE_DoJumpGetHit(float percentRestart);
    // The attack: joystick off, the boxer's collider off; after boxingTime / 2 the boxer's "GetHit" and
    // its jump rangeGetHit toward +z over getHitAnimTime / 2; when it lands, the joystick off again.
    engine::Sequence IE_Attack(Boxer& boxer);

    // Names the component on which the task sequence was just started. Should that host go before the task
    // has turned back (a station removes itself 5 s after the contact, so a task time of 5 s or more
    // outlasts it), the character finishes the task by itself at the time it was due, so the run always
    // resumes.
    void SetTaskHost(engine::Component& host);
    // A task has started and not yet turned back.
    bool TaskPending() const { return _taskPending; }

    void VisitFields(engine::FieldVisitor& v) override {
        v("moveSpeed", moveSpeed);
        v("distance", distance);
        v("getHitAnimTime", getHitAnimTime);
        v("hitAnimTime", hitAnimTime);
        v("playerJobText", playerJobText);
        v("jumpPower", jumpPower);
    }
    void Awake() override;
    void Update() override;

private:
    friend struct PlayerSequences;
    // The end of a task: the turn back, then the run resumes.
    void TurnBackFromTask();

    bool _taskPending = false;
    double _taskDue = 0.0;  // game time at which the task's wait ends
    engine::Ref<engine::Component> _taskHost;
    bool _taskHostSet = false;  // _taskHost named a host (an empty one then means it is gone)
};

}  // namespace Pelorin
