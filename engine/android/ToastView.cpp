#include "engine/android/ToastView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine::android {

namespace {

// The view of a World; a Ref so a view destroyed with its scene is made again on the next toast.
struct ToastHome final : Subsystem {
    Ref<ToastView> view;
};

// Layout in units of a 1080x1920 portrait screen, the phone's toast at three pixels per density point:
// 14-point text, 16 by 12 points of padding, 64 points above the bottom edge, the system's dark grey.
constexpr float FontSize = 42.0f;
constexpr float PaddingX = 48.0f;
constexpr float PaddingY = 36.0f;
constexpr float BottomOffset = 192.0f;
constexpr float MaxWidthShare = 0.85f;
// Average advance of a glyph of the interface font as a share of its size, and the line height; the panel is
// sized from these, since the UI module does not measure text.
constexpr float GlyphAdvance = 0.5f;
constexpr float LineHeight = 1.25f;
constexpr Color PanelColor{0.2f, 0.2f, 0.2f, 0.92f};
// Above every canvas of the game's scenes.
constexpr std::int32_t SortOrder = 30000;
constexpr int UiLayer = 5;

std::size_t Glyphs(const std::string& text) {
    // UTF-8: count the bytes that start a character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

ToastView& ToastView::Current() {
    World& world = World::Current();
    ToastHome& home = world.GetSubsystem<ToastHome>();
    if (ToastView* view = home.view.Get()) return *view;
    GameObject& go = GameObject::Create("Toast", &world.PersistentScene());
    go.SetLayer(UiLayer);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortOrder = SortOrder;
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 1.0f;
    ToastView& view = go.AddComponent<ToastView>();
    view.Build();
    home.view = view;
    return view;
}

ToastView* ToastView::Find() {
    World* world = World::CurrentOrNull();
    ToastHome* home = world ? world->FindSubsystem<ToastHome>() : nullptr;
    return home ? home->view.Get() : nullptr;
}

void ToastView::Build() {
    GameObject& panel = GameObject::Create("Panel", &gameObject().GetScene());
    panel.SetLayer(UiLayer);
    panel.transform().SetParent(&transform(), false);
    UIRect& rect = panel.AddComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.SetAnchoredPosition({0.0f, BottomOffset});
    Image& image = panel.AddComponent<Image>();
    image.raycastTarget = false;  // a toast never takes a touch from what lies beneath it

    GameObject& label = GameObject::Create("Text", &gameObject().GetScene());
    label.SetLayer(UiLayer);
    label.transform().SetParent(&panel.transform(), false);
    UIRect& labelRect = label.AddComponent<UIRect>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.sizeDelta = {-2.0f * PaddingX, -2.0f * PaddingY};
    Text& text = label.AddComponent<Text>();
    text.color = Color::White();
    text.fontSize = static_cast<std::int32_t>(FontSize);
    text.alignment = TextAnchor::MiddleCenter;
    text.raycastTarget = false;

    _panelRect = rect;
    _panel = image;
    _label = text;
    panel.SetActive(false);
}

void ToastView::Enqueue(std::string text) {
    _waiting.push_back(std::move(text));
    while (_waiting.size() > MaxWaiting)
        _waiting.pop_front();
    if (_showing.empty()) StartNext();
}

void ToastView::StartNext() {
    _showing.clear();
    if (_waiting.empty()) {
        if (_panel) _panel->gameObject().SetActive(false);
        return;
    }
    _showing = std::move(_waiting.front());
    _waiting.pop_front();
    // An empty toast still takes its turn, as on the phone; a space keeps "showing" distinct from "none".
    if (_showing.empty()) _showing.push_back(' ');
    _shownAt = Time::RealTimeSinceStart();
    if (!_panel || !_label) return;
    _label->text = _showing;
    Layout();
    SetAlpha(0.0f);
    _panel->gameObject().SetActive(true);
}

void ToastView::Layout() {
    const Canvas* canvas = GetComponent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const float maxWidth = static_cast<float>(Screen::Width()) / scale * MaxWidthShare;
    const float textWidth = static_cast<float>(Glyphs(_showing)) * FontSize * GlyphAdvance;
    const float innerMax = std::max(maxWidth - 2.0f * PaddingX, FontSize);
    const float lines = std::max(1.0f, std::ceil(textWidth / innerMax));
    const float width = std::min(textWidth, innerMax) + 2.0f * PaddingX;
    const float height = lines * FontSize * LineHeight + 2.0f * PaddingY;
    _panelRect->sizeDelta = {width, height};
}

void ToastView::SetAlpha(float alpha) {
    _panel->color = PanelColor.WithAlpha(PanelColor.a * alpha);
    _label->color = Color::White().WithAlpha(alpha);
}

void ToastView::Update() {
    if (_showing.empty()) return;
    const double age = Time::RealTimeSinceStart() - _shownAt;
    if (age >= ShortSeconds) {
        StartNext();
        return;
    }
    if (!_panel || !_label) return;
    const double fadeIn = age / FadeSeconds;
    const double fadeOut = (ShortSeconds - age) / FadeSeconds;
    SetAlpha(static_cast<float>(std::clamp(std::min(fadeIn, fadeOut), 0.0, 1.0)));
}

}  // namespace engine::android
