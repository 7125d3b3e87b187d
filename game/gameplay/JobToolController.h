// The held tools under the character's model, normally one per kind: the character starts empty-handed,
// taking a kind shows that kind's tools at their start size and hides the rest, and each further pickup of
// the kind grows them.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/JobTool.h"

namespace Pelorin {

class JobToolController : public engine::Component {
public:
    // Editor-set.
    std::vector<engine::Ref<JobTool>> jobTools;

    // Grows every held tool of this kind by one step.
    void UpgradeJobTool(JobType jobToolType);
    // Shows the held tools of this kind at their start size and hides all the others.
    void CollectJobTool(JobType jobToolType);
    // The first held tool of this kind, or null when the character has none of it.
    JobTool* GetCurrentJobTool(JobType jobToolType) const;

    void VisitFields(engine::FieldVisitor& v) override { v("jobTools", jobTools); }
    void Awake() override;
};

}  // namespace Pelorin
