#include "game/gameplay/JobTool.h"

namespace Pelorin {

void JobTool::DoReset() {
    transform().SetLocalScale(engine::Vector3(startScale));
    ShareScale();
}

void JobTool::DoUpgrade() {
    transform().SetLocalScale(transform().LocalScale() + engine::Vector3(scaleRate));
    ShareScale();
}

void JobTool::SetActiveObj(bool active) {
    gameObject().SetActive(active);
    if (subTool) subTool->SetActive(active);
}

void JobTool::ShareScale() {
    if (subTool) subTool->transform().SetLocalScale(transform().LocalScale());
}

}  // namespace Pelorin
