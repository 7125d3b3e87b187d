/*
 * Builds a full-screen test ad panel and a banner from UI elements, then only shows, hides and
 * relabels them. ShowPanel stores the format, time and callbacks; Update counts down and reports
 * the end; Close hides the panel and reports the closing. The format doubles as the "panel is up"
 * flag. Awake must have run before ShowPanel, which uses the elements it creates. The banner is
 * switched independently of the panel.
 */
#include "engine/sdk/TestAdScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine::sdk {

namespace {

constexpr int UiLayer = 5;

// Equal anchors pin the element to one point of its parent with the given size; anchors {0, 0} to
// {1, 1} with size {0, 0} make it fill the parent.
GameObject& Element(Transform& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                    Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = GameObject::Create(std::move(name));
    go.SetLayer(UiLayer);
    go.transform().SetParent(&parent, false);
    UIRect& rect = go.AddComponent<UIRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    rect.pivot = pivot;
    return go;
}

Text& Label(Transform& parent, std::string name, std::string text, int fontSize, Vector2 anchor,
            Vector2 size) {
    Text& label = Element(parent, std::move(name), anchor, anchor, size).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::White();
    // Text takes no pointer hits, so a press on a caption reaches the button it belongs to.
    label.raycastTarget = false;
    return label;
}

Button& LabelledButton(Transform& parent, std::string name, std::string text, Color color, Vector2 anchor,
                       Text** labelOut = nullptr) {
    GameObject& go = Element(parent, std::move(name), anchor, anchor, {600, 140});
    go.AddComponent<Image>().color = color;
    Button& button = go.AddComponent<Button>();
    Text& label = Label(go.transform(), "Label", std::move(text), 56, {0.5f, 0.5f}, {600, 140});
    // The label is created at a fixed size and then stretched over the button, so it follows the
    // button's own rectangle.
    label.GetComponent<UIRect>()->anchorMin = {0, 0};
    label.GetComponent<UIRect>()->anchorMax = {1, 1};
    label.GetComponent<UIRect>()->sizeDelta = {0, 0};
    // Handed out only on request, for a caption that changes later, such as the close button's.
    if (labelOut) *labelOut = &label;
    return button;
}

}  // namespace

void TestAdScreen::Awake() {
    Canvas& canvas = gameObject().AddComponent<Canvas>();
    canvas.sortOrder = SortOrder;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1.0f;
    gameObject().SetLayer(UiLayer);

    GameObject& panel = Element(transform(), "Panel", {0, 0}, {1, 1}, {0, 0});
    panel.AddComponent<Image>().color = Color::FromRGBA32(0x0E1620FF);
    _panel = &panel;
    _title = &Label(panel.transform(), "Title", "", 80, {0.5f, 0.66f}, {960, 200});
    _countdown = &Label(panel.transform(), "Countdown", "", 64, {0.5f, 0.52f}, {960, 160});
    _learnMore = &LabelledButton(panel.transform(), "LearnMore", "Learn more", Color::FromRGBA32(0x2E6FD8FF),
                                 {0.5f, 0.36f});
    Text* closeLabel = nullptr;
    _close = &LabelledButton(panel.transform(), "Close", "Close", Color::FromRGBA32(0xD8572EFF),
                             {0.5f, 0.24f}, &closeLabel);
    _closeLabel = closeLabel;
    // The listener looks the callback up at each press, so this one registration serves every
    // panel shown later.
    _learnMore->OnClick().AddListener(*this, [this] {
        if (_callbacks.clicked) _callbacks.clicked();
    });
    _close->OnClick().AddListener(*this, [this] { Close(); });
    panel.SetActive(false);

    GameObject& banner = Element(transform(), "Banner", {0, 0}, {1, 0}, {0, 150}, {0.5f, 0});
    banner.AddComponent<Image>().color = Color::FromRGBA32(0x333C48FF);
    _banner = &banner.AddComponent<Button>();
    Text& bannerLabel = Label(banner.transform(), "Label", "Test banner", 48, {0.5f, 0.5f}, {0, 0});
    bannerLabel.GetComponent<UIRect>()->anchorMin = {0, 0};
    bannerLabel.GetComponent<UIRect>()->anchorMax = {1, 1};
    _banner->OnClick().AddListener(*this, [this] {
        if (_bannerClicked) _bannerClicked();
    });
    banner.SetActive(false);
}

void TestAdScreen::Update() {
    // Pausing stops both the countdown and the ticker.
    if (_paused) return;
    // Unscaled time keeps the ad running while the game's time scale is zero.
    const float dt = Time::UnscaledDeltaTime();
    if (_format != Format::None && _remaining > 0) {
        // Clamping to exactly 0 closes the test above, so the end is reported once per countdown:
        // with 0.01 s left and a 0.016 s frame it becomes 0, and the next frame skips this block.
        _remaining = std::max(0.0f, _remaining - dt);
        ShowCountdown();
        if (_remaining <= 0 && _callbacks.ended) _callbacks.ended();
    }
    // Runs after the countdown, and also when no panel is up.
    if (_ticker) _ticker(dt);
}

void TestAdScreen::ShowPanel(Format format, float seconds, PanelCallbacks callbacks) {
    _format = format;
    _remaining = std::max(0.0f, seconds);
    _callbacks = std::move(callbacks);
    _title->text = format == Format::Rewarded ? "Test rewarded video" : "Test interstitial";
    // Reads the format and remaining time, so both must be set before this call.
    ShowCountdown();
    _panel->SetActive(true);
}

void TestAdScreen::ShowCountdown() {
    // Rounding up keeps the text in step with the time left: 4.2 shows 5, and the last second
    // shows 1, never 0.
    const int seconds = static_cast<int>(std::ceil(_remaining));
    if (_format == Format::Rewarded) {
        _countdown->text = _remaining > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
        _closeLabel->text = _remaining > 0 ? "Skip" : "Close";
    } else {
        _countdown->text = _remaining > 0 ? "Ends in " + std::to_string(seconds) + " s" : "Ad finished";
        _closeLabel->text = "Close";
    }
}

// A second call while nothing is shown does nothing. Only the closed callback runs here, so a
// rewarded ad skipped with time left never reports its end.
void TestAdScreen::Close() {
    if (_format == Format::None) return;
    _format = Format::None;
    _panel->SetActive(false);
    // Taken out first: the closed callback may put the next panel up.
    PanelCallbacks callbacks = std::move(_callbacks);
    // A moved-from std::function is left in an unspecified state, so the member is emptied
    // explicitly. It must happen before the callback, which may store new ones through ShowPanel.
    _callbacks = {};
    if (callbacks.closed) callbacks.closed();
}

void TestAdScreen::SetBannerVisible(bool visible) {
    // Before Awake there is no banner, and the request is dropped rather than remembered.
    if (_banner) _banner->gameObject().SetActive(visible);
}

bool TestAdScreen::BannerVisible() const {
    return _banner && _banner->gameObject().ActiveSelf();
}

// The text element keeps its last content after closing, so the format decides whether there is a
// title to report.
std::string TestAdScreen::Title() const {
    return _format == Format::None ? std::string() : _title->text;
}

std::string TestAdScreen::Countdown() const {
    return _format == Format::None ? std::string() : _countdown->text;
}

}  // namespace engine::sdk
