// The worker's station: a workbench that only the worker's tool can use, whatever the job. The character's
// own "Worker" task animation is the whole task; with any other tool the character runs past.
#pragma once

#include "engine/core/Transform.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class WorkerTask : public TaskJob {
public:
    // Editor-set: the bench's centre; nothing here reads it.
    engine::Ref<engine::Transform> centerTransform;

    Outcome Judge(JobType job, JobType tool) const override;
    std::string_view Kind() const override { return "Worker"; }

    void VisitFields(engine::FieldVisitor& v) override {
        TaskJob::VisitFields(v);
        v("centerTransform", centerTransform);
    }
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Pelorin
