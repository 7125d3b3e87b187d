// A boxer standing across the road. A character whose job and held tool are both boxing beats it: the boxer
// is knocked away and stays down, out of the play. Any other character is punched, thrown back and
// restarted from the boxer's `percentRestart` point of the track, to meet the same boxer again. The fights
// themselves are the character's timed sequences, run here.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class Boxer : public TaskJob {
public:
    static constexpr const char* BoxingTrigger = "Boxing";
    static constexpr const char* GetHitTrigger = "GetHit";

    // Editor-set: where a character this boxer hit runs again, as a fraction of the track (0 to 1).
    float percentRestart = 0.0f;

    // Taken when the boxer is created: the first animator on its object or below, and its own body and
    // collider.
    engine::Animator* Animator() const { return _animator.Get(); }
    engine::Rigidbody* Rib() const { return _rib.Get(); }
    engine::Collider* Collider() const { return _collider.Get(); }

    Outcome Judge(JobType job, JobType tool) const override;
    std::string_view Kind() const override { return "Boxer"; }

    void VisitFields(engine::FieldVisitor& v) override {
        TaskJob::VisitFields(v);
        v("percentRestart", percentRestart);
    }
    void OnValidate() override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Rigidbody> _rib;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace Pelorin
