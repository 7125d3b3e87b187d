#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Reads the pointer test from its Update, as game code does; made before any canvas, so it updates first.
class OverUiReader : public Component {
public:
    std::vector<bool> seen;
    void Update() override { seen.push_back(EventSystem::Current().IsPointerOverGameObject(0)); }
};

GameObject* TopAt(Vector2 p) {
    Graphic* g = EventSystem::Current().Raycast(p);
    return g ? &g->gameObject() : nullptr;
}

}  // namespace

TEST_F(UiTest, RaycastFindsTheTopmostTargetAndSkipsWhatCannotBeHit) {
    Canvas& low = MakeCanvas("low", 0);
    Image& back = MakeImage(low, "back", {0, 0}, {400, 400});
    Image& front = MakeImage(low, "front", {100, 100}, {100, 100});  // later sibling: above `back`
    Image& child = MakeImage(back, "child", {0, 0}, {50, 50});       // child of `back`, under `front`
    Text& label = front.gameObject().AddComponent<Text>();           // a second graphic on the same object
    (void)label;
    // A canvas earlier in the hierarchy but with a higher sort order is above `low`.
    Canvas& high = MakeCanvas("high", 5);
    high.transform().SetAsFirstSibling();
    Image& overlay = MakeImage(high, "overlay", {300, 300}, {50, 50});
    // Same sort order as `low` and later in the hierarchy: above it too.
    Canvas& later = MakeCanvas("later", 0);
    Image& corner = MakeImage(later, "corner", {0, 0}, {20, 20});

    EXPECT_EQ(TopAt({150, 150}), &front.gameObject());
    EXPECT_EQ(TopAt({25, 25}), &child.gameObject());
    EXPECT_EQ(TopAt({10, 10}), &corner.gameObject());
    EXPECT_EQ(TopAt({310, 310}), &overlay.gameObject());
    EXPECT_EQ(TopAt({450, 450}), nullptr);

    // Not a raycast target (every graphic on the object), an inactive object, a disabled graphic, a
    // disabled canvas: each lets the touch through to what lies beneath.
    front.raycastTarget = false;
    EXPECT_EQ(TopAt({150, 150}), &front.gameObject()) << "the text on the same object still catches it";
    label.raycastTarget = false;
    EXPECT_EQ(TopAt({150, 150}), &back.gameObject());
    child.gameObject().SetActive(false);
    EXPECT_EQ(TopAt({25, 25}), &back.gameObject());
    overlay.SetEnabled(false);
    EXPECT_EQ(TopAt({310, 310}), &back.gameObject());
    later.SetEnabled(false);
    EXPECT_EQ(TopAt({10, 10}), &back.gameObject());
    // Transparent still blocks: a hidden-by-alpha layer is in the way until it is deactivated.
    back.SetAlpha(0.0f);
    EXPECT_EQ(TopAt({10, 10}), &back.gameObject());
    low.gameObject().SetActive(false);
    EXPECT_EQ(TopAt({10, 10}), nullptr);
}

TEST_F(UiTest, PointerOverUiIsAnsweredPerFingerForTheWholeFrame) {
    OverUiReader& reader = GameObject::Create("reader").AddComponent<OverUiReader>();
    Canvas& canvas = MakeCanvas();
    MakeImage(canvas, "panel", {0, 0}, {100, 100});
    EventSystem& es = EventSystem::Current();

    world->Feed().TouchDown(0, {50, 50});
    world->Feed().TouchDown(3, {500, 400});
    Frames(1);
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
    EXPECT_FALSE(es.IsPointerOverGameObject(7)) << "no such touch";
    EXPECT_EQ(reader.seen, std::vector<bool>{true}) << "an Update in the frame the touch began sees it";

    Move(0, {300, 300});  // off the panel
    EXPECT_FALSE(es.IsPointerOverGameObject(0));
    Move(3, {20, 20});
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    Up(3, {20, 20});
    EXPECT_TRUE(es.IsPointerOverGameObject(3)) << "in the frame it ends the touch is still there";
    Frames(1);
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
}

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        Image& img = MakeImage(*canvas, "button", {100, 100}, {200, 100});
        button = &img.gameObject().AddComponent<Button>();
        id = button->OnClick().AddListener([this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Signal<>::ListenerId id = 0;
    int clicks = 0;
};

TEST_F(ButtonTest, ATouchThatBeginsAndEndsOverTheButtonClicksIt) {
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 1);

    Down(0, {150, 150});
    EXPECT_TRUE(button->IsPressed());
    Move(0, {500, 400});
    Move(0, {160, 160});  // wandering off and back is fine
    Up(0, {160, 160});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->IsPressed());

    // Down and up between two frames: the touch is first seen as ended, and it still clicks.
    world->Feed().TouchDown(1, {150, 150});
    world->Feed().TouchUp(1, {150, 150});
    Frames(1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, TouchesThatDoNotBothBeginAndEndOverItDoNotClick) {
    Down(0, {150, 150});
    Up(0, {500, 400});  // ends outside
    Down(0, {500, 400});
    Up(0, {150, 150});  // begins outside
    Down(0, {150, 150});
    world->Feed().TouchCancel(0);
    Frames(1);
    EXPECT_EQ(clicks, 0);

    // Something opened on top of the button while it was held.
    Down(0, {150, 150});
    Image& cover = MakeImage(*canvas, "popup", {0, 0}, {1000, 500});
    Up(0, {150, 150});
    EXPECT_EQ(clicks, 0);
    cover.gameObject().SetActive(false);

    // Switched off while held; switched on again before the touch ends.
    Down(0, {150, 150});
    button->SetEnabled(false);
    Frames(1);
    button->SetEnabled(true);
    Up(0, {150, 150});
    EXPECT_EQ(clicks, 0);

    button->interactable = false;
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClicksReachTheButtonFromItsChildrenAndStopAtTheFirstButton) {
    Image& icon = MakeImage(*button, "icon", {10, 10}, {20, 20});  // inside the button
    Tap(0, {115, 115});
    EXPECT_EQ(clicks, 1);

    // A button on the child takes the touch; a switched-off one passes it on to its parent.
    Button& inner = icon.gameObject().AddComponent<Button>();
    int innerClicks = 0;
    inner.OnClick().AddListener([&] { ++innerClicks; });
    Tap(0, {115, 115});
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(clicks, 1);
    inner.SetEnabled(false);
    Tap(0, {115, 115});
    EXPECT_EQ(clicks, 2);
    // One that is not interactable swallows it.
    inner.SetEnabled(true);
    inner.interactable = false;
    Tap(0, {115, 115});
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, UnsubscribedAndDeadListenersGetNothing) {
    int other = 0;
    button->OnClick().AddListener([&] { ++other; });
    EXPECT_TRUE(button->OnClick().RemoveListener(id));
    EXPECT_FALSE(button->OnClick().RemoveListener(id));
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 1);

    // A listener owned by a component goes with it.
    GameObject& hud = GameObject::Create("hud");
    int hudClicks = 0;
    button->OnClick().AddListener(hud, [&] { ++hudClicks; });
    Tap(0, {150, 150});
    EXPECT_EQ(hudClicks, 1);
    Destroy(hud);
    Frames(1);
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
    Tap(0, {150, 150});
    EXPECT_EQ(hudClicks, 1);
    EXPECT_EQ(other, 3);
}

TEST_F(ButtonTest, ListenersChangingTheListMidClickAndThrowingListenersAreSafe) {
    LogCapture log;
    Signal<>& onClick = button->OnClick();
    int late = 0, after = 0;
    Signal<>::ListenerId afterId = 0;
    onClick.AddListener([&] {
        onClick.AddListener([&] { ++late; });  // waits for the next click
        onClick.RemoveListener(afterId);       // not called in this one
        throw std::runtime_error("boom");
    });
    afterId = onClick.AddListener([&] { ++after; });
    int last = 0;
    onClick.AddListener([&] { ++last; });
    Tap(0, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(last, 1) << "a throwing listener does not stop the others";
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
    Tap(0, {150, 150});
    EXPECT_EQ(late, 1);
}

TEST_F(ButtonTest, EachFingerClicksOnItsOwn) {
    world->Feed().TouchDown(0, {150, 150});
    world->Feed().TouchDown(1, {180, 150});
    Frames(1);
    Up(1, {500, 400});  // finger 1 slides off
    EXPECT_TRUE(button->IsPressed());
    Up(0, {150, 150});
    EXPECT_EQ(clicks, 1);
}
