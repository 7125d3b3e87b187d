// The popup shield: a full-screen layer that fades in behind the first popup and out after the last one.
// The fades come with the tweening facility; until then Show and Hide switch the layer at once.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"

namespace Pelorin {

class SceneShield : public engine::Component {
public:
    virtual void Show(float opacity = 0.8f, std::function<void()> onComplete = {});
    virtual void Hide();
};

// The loading overlay: the same kind of layer with a spinning, fading icon.
class LoadingShield : public SceneShield {
public:
    using SceneShield::Show;
    void Show(bool loadingAnimationEnabled = true, float opacity = 0.7f, std::function<void()> onComplete = {});
    void Hide() override;
};

}  // namespace Pelorin
