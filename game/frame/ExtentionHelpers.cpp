/*
 * Looks a scene id's name up in SceneNames and keeps no table here.
 */
#include "game/frame/ExtentionHelpers.h"

#include "game/scenes/SceneNames.h"

namespace Pelorin {

const std::string& ExtentionHelpers::GetName(SceneID scene) {
    return SceneNames::GetSceneName(scene);
}

}  // namespace Pelorin
