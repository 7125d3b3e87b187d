#include "game/gameplay/GameplayUI.h"

namespace Pelorin {

void GameplayUI::Awake() {
    Publish(*this);
    HiddenUI(false);
    // Bound to this HUD, so a button that outlives it never calls into a destroyed one.
    if (restartBtn) restartBtn->OnClick().AddListener(*this, [this] { OnRestartBtnClick(); });
}

void GameplayUI::HiddenUI(bool active) {
    if (tapToPlayText) tapToPlayText->gameObject().SetActive(active);
}

}  // namespace Pelorin
