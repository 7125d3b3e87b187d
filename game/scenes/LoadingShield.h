// The loading overlay: a fading layer like the popup shield, with a loading icon that spins one turn per
// second and fades with the layer. The spin is made once, paused while the overlay is hidden and restarted
// from its beginning each time the overlay is shown with the icon.
#pragma once

#include <functional>

#include "game/scenes/SceneShield.h"

namespace Pelorin {

class LoadingShield : public SceneShield {
public:
    // Set in the scene editor: the loading icon.
    engine::Ref<engine::Image> icon;
    // The icon's endless spin, paused while the overlay is hidden.
    engine::Tween rotateTween;
    // The icon's current fade, or none.
    engine::Tween iconTween;

    using SceneShield::Show;
    // Shows the layer at `opacity`, then calls `onComplete`; with `loadingAnimationEnabled` the icon shows,
    // spins and fades in, otherwise its object is switched off.
    void Show(bool loadingAnimationEnabled = true, float opacity = 0.7f,
              std::function<void()> onComplete = {});
    // Hides the layer; the icon fades out and then its spin pauses.
    void Hide() override;
    // Kills the icon's current fade where it stands.
    void StopIconTween();

    // Makes the spin, paused. The layer keeps the colour and alpha the scene gave it.
    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override {
        engine::VisitInherited<SceneShield>(*this, v);
        v("icon", icon);
    }
};

}  // namespace Pelorin
