/*
 * Applies each request to the whole list of held tools, skipping empty entries.
 */
#include "game/gameplay/JobToolController.h"

namespace Pelorin {

void JobToolController::Awake() {
    for (const engine::Ref<JobTool>& tool : jobTools)
        if (tool) tool->SetActiveObj(false);
}

void JobToolController::UpgradeJobTool(JobType jobToolType) {
    for (const engine::Ref<JobTool>& tool : jobTools)
        if (tool && tool->jobToolType == jobToolType) tool->DoUpgrade();
}

void JobToolController::CollectJobTool(JobType jobToolType) {
    for (const engine::Ref<JobTool>& tool : jobTools) {
        if (!tool) continue;
        // A kind that matches no entry, such as None when no tool has it, hides everything.
        if (tool->jobToolType == jobToolType) {
            tool->SetActiveObj(true);
            tool->DoReset();
        } else {
            tool->SetActiveObj(false);
        }
    }
}

// Visibility is not checked, so a hidden tool can be returned. Among several of one kind, list
// order decides.
JobTool* JobToolController::GetCurrentJobTool(JobType jobToolType) const {
    for (const engine::Ref<JobTool>& tool : jobTools)
        if (tool && tool->jobToolType == jobToolType) return tool.Get();
    return nullptr;
}

}  // namespace Pelorin
