/*
 * Activates listed skins whose name matches exactly; an unmatched name hides them all.
 */
#include "game/gameplay/SkinController.h"

namespace Pelorin {

void SkinController::SetSkin(std::string_view skinName) {
    for (const engine::Ref<engine::GameObject>& skin : listSkins)
        if (skin) skin->SetActive(skin->Name() == skinName);
}

}  // namespace Pelorin
