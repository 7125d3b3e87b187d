// The on-screen part of the toasts: one object in the scene of surviving objects holding a canvas above every
// other interface, a dark rounded-looking panel and its white text. It shows the queued texts one after the
// other, each for ShortSeconds of real time (a paused or slowed game still clears its toasts), fading in and
// out, and never takes a touch. Depends on engine/core and engine/ui.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace engine::android {

class ToastView final : public Component {
public:
    // The phone's short toast.
    static constexpr double ShortSeconds = 2.0;
    static constexpr double FadeSeconds = 0.15;
    // Toasts waiting beyond this many are dropped, oldest waiting first, so a burst cannot fill minutes.
    static constexpr std::size_t MaxWaiting = 4;

    // The view of the current World, made on first use.
    static ToastView& Current();
    // The view when one exists (tests), else nullptr.
    static ToastView* Find();

    void Enqueue(std::string text);
    // The text on screen now; empty when no toast shows.
    const std::string& Showing() const { return _showing; }
    std::size_t Waiting() const { return _waiting.size(); }

    void Update() override;

private:
    void Build();
    void StartNext();
    void Layout();
    void SetAlpha(float alpha);

    Ref<UIRect> _panelRect;
    Ref<Image> _panel;
    Ref<Text> _label;
    std::deque<std::string> _waiting;
    std::string _showing;
    double _shownAt = 0.0;
};

}  // namespace engine::android
