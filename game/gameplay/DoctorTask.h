// The doctor's station: a patient by a medicine cart. Every accepted tool gets its "Inject" at the contact;
// a doctor holding the doctor's tool makes the patient cheer, anyone else sends the medicine flying and the
// patient falling limp. The chef's and the artist's tools are refused.
#pragma once

#include "engine/anim/Animator.h"
#include "game/gameplay/Ragdoll.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class DoctorTask : public TaskJob {
public:
    static constexpr const char* InjectTrigger = "Inject";

    // Editor-set. The animator is replaced at creation by the first one on the station's object or below.
    engine::Ref<engine::Animator> patientAnimator;
    engine::Ref<Ragdoll> patientRagdoll;

    Outcome Judge(JobType job, JobType tool) const override;
    std::string_view Kind() const override { return "Doctor"; }

    void VisitFields(engine::FieldVisitor& v) override {
        TaskJob::VisitFields(v);
        v("patientAnimator", patientAnimator);
        v("patientRagdoll", patientRagdoll);
    }
    void Awake() override { patientAnimator = GetComponentInChildren<engine::Animator>(); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Happy();
    void Failure(const PlayerModel& player);
};

}  // namespace Pelorin
