// Marks the root object of the level (track, gates, tools, stations) and publishes it to the gameplay.
#pragma once

#include "engine/core/GameObject.h"
#include "game/frame/SceneInstance.h"

namespace Pelorin {

// Level::Instance(): the level of the gameplay scene opened last; null once its object is gone.
class Level : public engine::Component, public SceneInstance<Level> {
public:
    void Awake() override { Publish(*this); }
};

}  // namespace Pelorin
