// The popup shield: a full-screen layer that fades in behind the first popup and out after the last one. The
// layer is a UI image whose alpha is faded; a fade that is turned around (Show during a fade-out, Hide during
// a fade-in) goes on from the current alpha, and the turned-around fade's completion never runs.
// Depends on engine/ui (Image) and engine/tween.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Pelorin {

class SceneShield : public engine::Component {
public:
    static constexpr float FadeDuration = 0.5f;

    // Set in the scene editor: the full-screen layer whose alpha is faded.
    engine::Ref<engine::Image> image;
    // The layer's current fade, or none.
    engine::Tween tween;

    // Activates the layer and fades it in to `opacity`; then calls `onComplete`.
    virtual void Show(float opacity = 0.8f, std::function<void()> onComplete = {});
    // Fades the layer out; then deactivates the shield's object.
    virtual void Hide();
    // Kills the current fade where it stands; its completion does not run.
    void StopTween();

    // The layer starts as transparent black.
    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override { v("image", image); }

protected:
    // A fade of `image` to `alpha` tied to this shield. Without an image (a scene set up wrongly) it is a
    // plain wait of the same length, so that the shield still shows, hides and completes on time.
    engine::Tween FadeTo(const engine::Ref<engine::Image>& target, const char* field, float alpha);
};

}  // namespace Pelorin
