// A gate on the track: it shows the picture of its job, gives that job to the character that runs through
// it, and wakes the task station linked to it, which stays switched off until then. Every other body passes
// through unnoticed. Running through it again (after a restart) does it all again. Writes the `gate` trace
// event. Depends on engine/physics (trigger contacts).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/JobType.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class Gate : public engine::Component {
public:
    // Editor-set.
    JobType gateJobType = JobType::None;
    std::vector<engine::Ref<engine::GameObject>> listJobPic;  // one picture per job, named after it
    engine::Ref<TaskJob> taskJob;                             // may be empty

    JobType GateJob() const { return gateJobType; }

    // Shows each picture whose object name is exactly `jobName` and hides the others.
    void SetPic(std::string_view jobName);

    void VisitFields(engine::FieldVisitor& v) override {
        v("gateJobType", gateJobType);
        v("listJobPic", listJobPic);
        v("taskJob", taskJob);
    }
    void Awake() override;
    // The editor shows the right picture as soon as the job is changed.
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Pelorin
