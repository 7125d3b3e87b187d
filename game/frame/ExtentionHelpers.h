// Shortcuts on the game's small types. Depends on game/scenes (the scene-name table).
#pragma once

#include <string>

#include "game/scenes/SceneID.h"

namespace Pelorin {

class ExtentionHelpers {
public:
    // The scene's engine name from the scene-name table ("InvalidScene" for ids that cannot be loaded).
    static const std::string& GetName(SceneID scene);
};

}  // namespace Pelorin
