// The gameplay scene's root. It publishes itself for the gameplay components that reach it, and, when the
// scene is created, takes down the loading overlay and the splash that covered the start of the game.
#pragma once

#include "game/scenes/SceneBase.h"

namespace Pelorin {

class Gameplay : public Scene {
public:
    // The live gameplay root, or null while no gameplay scene is up.
    static Gameplay* Instance;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Pelorin
