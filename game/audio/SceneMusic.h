// The music of a scene: when the scene's object starts, its key becomes the sound manager's current music
// (already current: it plays on untouched). Depends on SoundManager.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Pelorin {

class SceneMusic : public engine::Component {
public:
    // Editor-set.
    std::string music;
    bool loop = true;
    float delay = 0.0f;

    void VisitFields(engine::FieldVisitor& v) override {
        v("music", music);
        v("loop", loop);
        v("delay", delay);
    }
    void Start() override;
};

}  // namespace Pelorin
