/*
 * Drives a FloatingJoystick with scripted touches and checks what it reports and where its parts
 * are drawn. The fixture builds one scene: a Steer component made first, then a canvas with a
 * touch area holding a background, which in turn holds the handle. Each touch helper feeds one
 * event and runs one frame, so expectations after it see the finished frame. Directions are
 * offsets from the touch's starting point divided by handleRange, here 100 units on a canvas of
 * scale 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::RectLayout;
using ui_test::UiTest;

namespace {

// Reads the joystick in its Update, as the character's movement does; made first, so it updates first.
class Steer : public Component {
public:
    Ref<FloatingJoystick> joystick;
    // One entry per Update, so back() is what a reader got in the latest frame.
    std::vector<Vector2> seen;
    void Update() override {
        if (joystick) seen.push_back(joystick->Direction());
    }
};

class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Replaces the 1000x500 screen of UiTest, so the area made below spans y 0 to 500.
        Screen::SetResolution(1000, 1000);
        steer = &GameObject::Create("steer").AddComponent<Steer>();
        canvas = &MakeCanvas();
        // The area covers the lower half of the screen with a transparent image.
        UIRect& area = MakeRect(*canvas, "area", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // The clear image still takes touches. With the background hidden at rest, it is what a
        // finger lands on.
        area.gameObject().AddComponent<Image>().color = Color::Clear();
        joystick = &area.gameObject().AddComponent<FloatingJoystick>();
        UIRect& bg = MakeRect(area, "background", {.sizeDelta = {200, 200}});
        bg.gameObject().AddComponent<Image>();
        UIRect& knob = MakeRect(bg, "handle", {.sizeDelta = {60, 60}});
        knob.gameObject().AddComponent<Image>();
        joystick->background = &bg;
        joystick->handle = &knob;
        joystick->handleRange = 100;
        steer->joystick = joystick;
        // The one frame run before each test body; the trace test below therefore reads frame 1.
        Frames(1);
    }
    // Local (0, 0) of a placement is the pivot, not a corner, so this gives the point the joystick
    // moves its parts to.
    Vector2 PivotOnScreen(const UIRect& r) const {
        const Vector3 p = r.Placement().LocalToScreen({0, 0});
        return {p.x, p.y};
    }
    // Checks both ways of reading the stick, the vector and the two separate axes, so they cannot
    // drift apart.
    void ExpectDirection(Vector2 want, const char* what) {
        EXPECT_NEAR(joystick->Direction().x, want.x, 1e-5f) << what;
        EXPECT_NEAR(joystick->Direction().y, want.y, 1e-5f) << what;
        EXPECT_NEAR(joystick->Horizontal(), want.x, 1e-5f) << what;
        EXPECT_NEAR(joystick->Vertical(), want.y, 1e-5f) << what;
    }
    Steer* steer = nullptr;
    Canvas* canvas = nullptr;
    FloatingJoystick* joystick = nullptr;
};

}  // namespace

TEST_F(JoystickTest, AppearsWhereTheTouchBeginsAndFollowsTheDragWithinItsRange) {
    EXPECT_FALSE(joystick->background->gameObject().ActiveSelf()) << "hidden at rest";
    ExpectDirection({0, 0}, "at rest");

    Down(0, {300, 200});
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_TRUE(joystick->background->gameObject().ActiveSelf());
    EXPECT_EQ(PivotOnScreen(*joystick->background), Vector2(300, 200));
    EXPECT_EQ(PivotOnScreen(*joystick->handle), Vector2(300, 200));
    ExpectDirection({0, 0}, "just touched");

    struct Step {
        Vector2 to;
        Vector2 direction;
        Vector2 handle;
    };
    const Step steps[] = {
        {{350, 200}, {0.5f, 0}, {350, 200}},    {{300, 140}, {0, -0.6f}, {300, 140}},
        {{360, 280}, {0.6f, 0.8f}, {360, 280}},  // exactly the range
        {{600, 600}, {0.6f, 0.8f}, {360, 280}},  // beyond: clamped to the unit circle, and off the area
        {{-500, 200}, {-1, 0}, {200, 200}},
    };
    // The finger is never lifted between steps, so each offset is measured from (300, 200), not
    // from the previous step. For (600, 600) the offset is (300, 400), of length 500; clamped to
    // 100 it becomes (60, 80), which gives direction (0.6, 0.8) and the handle at (360, 280).
    for (const Step& s : steps) {
        Move(0, s.to);
        ExpectDirection(s.direction, "dragged");
        const Vector2 h = PivotOnScreen(*joystick->handle);
        EXPECT_NEAR(h.x, s.handle.x, 1e-3f);
        EXPECT_NEAR(h.y, s.handle.y, 1e-3f);
    }
    // Compared without a tolerance: clamping has to yield 1 itself, not a value just below it.
    EXPECT_EQ(joystick->Direction(), Vector2(-1, 0)) << "full deflection is exactly 1";
    // Steer updates before the joystick, so this holds only if touches are delivered before the
    // Updates of the frame.
    EXPECT_EQ(steer->seen.back(), Vector2(-1, 0)) << "an Update in the same frame reads the new direction";

    // The finger lifts far off the area and still releases the stick: the touch belongs to the
    // joystick from its start, wherever it goes.
    Up(0, {-500, 200});
    EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_FALSE(joystick->background->gameObject().ActiveSelf());
    EXPECT_EQ(steer->seen.back(), Vector2(0, 0));

    // The next touch starts afresh where it lands.
    Down(0, {700, 100});
    EXPECT_EQ(PivotOnScreen(*joystick->background), Vector2(700, 100));
    ExpectDirection({0, 0}, "new touch");
}

TEST_F(JoystickTest, TouchesOutsideTheAreaOrOnTopOfItDoNotHoldIt) {
    // Who gets a touch is settled where it begins, so sliding onto the area afterwards does not
    // take hold.
    Down(0, {300, 700});  // upper half: not the area
    Move(0, {300, 200});
    EXPECT_FALSE(joystick->IsHeld());
    ExpectDirection({0, 0}, "began outside");
    Up(0, {300, 200});

    Image& btn = MakeImage(*canvas, "button", {0, 0}, {100, 100});  // drawn over the area
    btn.gameObject().AddComponent<Button>();
    Down(0, {50, 50});
    // Slides off the 100x100 button onto bare area; the touch stays with the button it began on.
    Move(0, {150, 50});
    EXPECT_FALSE(joystick->IsHeld());
    Up(0, {150, 50});

    // A second finger neither steals it nor moves it.
    Down(0, {300, 200});
    // Also lands inside the area, yet the later drag by 100 pixels adds nothing: 0.3 comes from
    // the first finger's 30 pixels alone.
    Down(1, {500, 300});
    Move(1, {600, 300});
    Move(0, {330, 200});
    ExpectDirection({0.3f, 0}, "first finger steers");
    Up(1, {600, 300});
    EXPECT_TRUE(joystick->IsHeld());
}

// With a range of 100 and a dead zone of 0.2, drags of 15 and 20 pixels read 0, the edge included.
// At 30 pixels the value is the plain 0.3, not (0.3 - 0.2) / 0.8 = 0.125.
TEST_F(JoystickTest, DeadZoneKeepsSmallDragsAtZero) {
    joystick->deadZone = 0.2f;
    Down(0, {300, 200});
    Move(0, {315, 200});
    ExpectDirection({0, 0}, "inside the dead zone");
    Move(0, {320, 200});
    ExpectDirection({0, 0}, "on its edge");
    Move(0, {330, 200});
    ExpectDirection({0.3f, 0}, "past it, not rescaled");
}

TEST_F(JoystickTest, SwitchedOffItReadsZeroAndLetsGoUntilANewTouch) {
    Down(0, {300, 200});
    Move(0, {350, 200});
    ExpectDirection({0.5f, 0}, "held");
    joystick->SetEnabled(false);
    // Read with no frame in between: switching off zeroes the direction at once.
    ExpectDirection({0, 0}, "switched off");
    EXPECT_FALSE(joystick->background->gameObject().ActiveSelf());
    Move(0, {400, 200});
    ExpectDirection({0, 0}, "dragging while off");
    joystick->SetEnabled(true);
    // The finger has been down all along, but the hold was dropped when the joystick was switched
    // off. It takes a lift and a fresh touch to steer again.
    Move(0, {420, 200});
    ExpectDirection({0, 0}, "on again, same touch");
    Up(0, {420, 200});
    Down(0, {300, 200});
    Move(0, {300, 250});
    ExpectDirection({0, 0.5f}, "a new touch");

    // Deactivating the area does the same.
    joystick->gameObject().SetActive(false);
    ExpectDirection({0, 0}, "area inactive");
}

TEST_F(JoystickTest, RangeIsInLayoutUnitsOnAScaledCanvas) {
    // Both screen sides are twice the reference, so the scale is 2 whatever the canvas matches.
    canvas->referenceResolution = {500, 500};  // two pixels per unit
    Down(0, {300, 200});
    Move(0, {400, 200});  // 100 pixels = 50 units
    ExpectDirection({0.5f, 0}, "scaled canvas");
    // The handle is placed in units but ends up under the finger in pixels: 50 units at scale 2
    // are 100 pixels.
    EXPECT_EQ(PivotOnScreen(*joystick->handle), Vector2(400, 200));
}

TEST_F(JoystickTest, WorksWithoutBackgroundOrHandleAndReportsABadRange) {
    joystick->background = nullptr;
    joystick->handle = nullptr;
    Down(0, {300, 200});
    Move(0, {300, 100});
    ExpectDirection({0, -1}, "no visuals");

    LogCapture log;
    joystick->handleRange = 0;
    // Assigning the field reports nothing by itself, so the check is called by hand.
    joystick->OnValidate();
    EXPECT_EQ(log.Count(LogLevel::Error, "handleRange"), 1);
    // Still the touch from (300, 200): half a pixel down over the fallback range of 1 gives -0.5.
    Move(0, {300, 199.5f});
    ExpectDirection({0, -0.5f}, "a range of 1 is used");
}

TEST_F(JoystickTest, EverySwitchThroughTheJoystickIsTracedEvenToItsValue) {
    Trace::OpenInMemory();
    joystick->SetEnabled(false);
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    EXPECT_TRUE(joystick->Enabled());
    // The second switch to false changes nothing and still writes a line. No frame runs between
    // the calls, so the three lines share one time and frame number.
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0167,\"frame\":1,\"event\":\"joystick\",\"enabled\":false}\n"
              "{\"t\":0.0167,\"frame\":1,\"event\":\"joystick\",\"enabled\":false}\n"
              "{\"t\":0.0167,\"frame\":1,\"event\":\"joystick\",\"enabled\":true}\n");
    Down(0, {300, 200});
    joystick->SetEnabled(false);
    EXPECT_FALSE(joystick->IsHeld()) << "switching it off lets go, as the component switch does";
    Trace::Close();
}
