// The test ads of the local ad backend, drawn by the game itself over everything else: a full-screen panel
// for an interstitial or a rewarded video (a title, a countdown, a "Learn more" button and a close button)
// and a banner strip along the bottom of the screen. The countdown runs in real time and stops while the
// backend is paused; a rewarded video counts as watched once it reaches zero. The panel stays until its
// close button is pressed, before or after the end. LocalAdMediation makes the screen on an object that
// survives scene changes, and the screen drives the backend's timers once per frame. Depends on engine/ui.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

class TestAdScreen final : public Component {
public:
    enum class Format { None, Interstitial, Rewarded };
    struct PanelCallbacks {
        std::function<void()> clicked;
        std::function<void()> ended;   // the countdown reached zero
        std::function<void()> closed;  // the close button, before or after the end
    };
    // Above the game's interface and its overlays.
    static constexpr std::int32_t SortOrder = 500;

    void Awake() override;
    void Update() override;

    // Called once per frame with the real time since the last one, while not paused (the backend's timers).
    void SetTicker(std::function<void(float)> ticker) { _ticker = std::move(ticker); }
    void SetPaused(bool paused) { _paused = paused; }
    // Drops every callback into the backend (which is going away); the screen then only shows.
    void Detach() {
        _ticker = nullptr;
        _bannerClicked = nullptr;
        _callbacks = {};
    }

    // Puts the panel up for `seconds`; a panel already up is replaced without its callbacks.
    void ShowPanel(Format format, float seconds, PanelCallbacks callbacks);
    void SetBannerVisible(bool visible);
    void SetBannerClicked(std::function<void()> clicked) { _bannerClicked = std::move(clicked); }

    // What a person (or a test) sees and presses.
    Format PanelFormat() const { return _format; }
    bool VideoFinished() const { return _format != Format::None && _remaining <= 0; }
    float Remaining() const { return _remaining; }
    bool BannerVisible() const;
    std::string Title() const;
    std::string Countdown() const;
    Button* CloseButton() const { return _close.Get(); }
    Button* LearnMoreButton() const { return _learnMore.Get(); }
    Button* BannerButton() const { return _banner.Get(); }

private:
    void ShowCountdown();
    void Close();

    std::function<void(float)> _ticker;
    std::function<void()> _bannerClicked;
    PanelCallbacks _callbacks;
    Format _format = Format::None;
    float _remaining = 0;
    bool _paused = false;
    Ref<GameObject> _panel;
    Ref<Text> _title;
    Ref<Text> _countdown;
    Ref<Text> _closeLabel;
    Ref<Button> _learnMore;
    Ref<Button> _close;
    Ref<Button> _banner;
};

}  // namespace engine::sdk
