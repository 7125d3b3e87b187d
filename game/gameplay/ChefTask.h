// The chef's station: diners at a table with a tray. A chef holding the chef's tool sends a copy of the dish
// flying to the tray ("ShowWin") and the diners cheer; the chef's tool in other hands is sent too, but
// "ShowLose", and nothing else happens; any other accepted tool makes the diners throw their plates and
// cups and the diner fall limp. The doctor's and the artist's tools are refused.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/gameplay/Ragdoll.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class ChefTask : public TaskJob {
public:
    static constexpr const char* ShowWinTrigger = "ShowWin";
    static constexpr const char* ShowLoseTrigger = "ShowLose";

    // Editor-set.
    engine::Ref<engine::Transform> trayTransform;  // where the dish flies
    engine::Ref<Ragdoll> dinersRagdoll;            // the diner let loose by the failure reaction
    // Replaced at creation by the first animator on the station's object or below it.
    engine::Ref<engine::Animator> dinersAnimator;

    Outcome Judge(JobType job, JobType tool) const override;
    std::string_view Kind() const override { return "Chef"; }

    void VisitFields(engine::FieldVisitor& v) override {
        TaskJob::VisitFields(v);
        v("trayTransform", trayTransform);
        v("dinersRagdoll", dinersRagdoll);
        v("dinersAnimator", dinersAnimator);
    }
    void Awake() override { dinersAnimator = GetComponentInChildren<engine::Animator>(); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The held chef tool's part: a copy of the dish flies to the tray with `status`.
    void ServeDish(PlayerModel& player, const char* status);
    void Happy();
    void Failure(const PlayerModel& player);
};

}  // namespace Pelorin
