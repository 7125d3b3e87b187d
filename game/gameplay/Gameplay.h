// The gameplay scene's root. It publishes itself for the gameplay components that reach it, and, when the
// scene is created, takes down the loading overlay and the splash that covered the start of the game. It
// also names the scene's level and character, for tools and scenes that want them.
#pragma once

#include "game/frame/SceneInstance.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/PlayerModel.h"
#include "game/scenes/SceneBase.h"

namespace Pelorin {

// Gameplay::Instance(): the live gameplay root, or null while no gameplay scene is up.
class Gameplay : public Scene, public SceneInstance<Gameplay> {
public:
    // Editor-set.
    engine::Ref<Level> currentlevel;
    engine::Ref<Pelorin::PlayerModel> playerModel;

    Level* CurrentLevel() const { return currentlevel.Get(); }
    Pelorin::PlayerModel* PlayerModel() const { return playerModel.Get(); }

    void VisitFields(engine::FieldVisitor& v) override {
        engine::VisitInherited<Scene>(*this, v);
        v("currentlevel", currentlevel);
        v("playerModel", playerModel);
    }
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Pelorin
