// Marks the root object of the level (track, gates, tools, stations) and publishes it to the gameplay.
#pragma once

#include "engine/core/GameObject.h"

namespace Pelorin {

class Level : public engine::Component {
public:
    // The level of the gameplay scene opened last; null once its object is gone.
    static Level* Instance() { return s_instance.Get(); }

    void Awake() override { s_instance = this; }

private:
    static inline engine::Ref<Level> s_instance;
};

}  // namespace Pelorin
