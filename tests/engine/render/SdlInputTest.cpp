// SDL events into the engine's input: keys, the mouse as finger 0, touches as fingers from 1, pause and quit
// signals, and a drag that reaches the floating joystick through the World's frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Input.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Drives SdlInput with hand-made SDL events and checks what the engine's Input then reports. The
// builders fill a zeroed event with just the fields a test needs. Send hands it to Translate,
// which writes into the world's feed and returns the window signal. Changes to keys and touches
// are read through Input after Frames has run, so a test sends, steps and then checks. The
// fixture's one SdlInput remembers focus, minimising and the fingers that are down, so the order
// of the sends matters.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// SDL_Event is a union, so only the member that belongs to the type is filled. For a motion the
// button argument is ignored.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
// x and y are fractions of the window, with y running down from the top, as SDL reports touches.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class SdlInputTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetResolution(400, 200);
        // A high-DPI window: 200 x 100 points over 400 x 200 pixels.
        input.SetSizes(400, 200, 200, 100);
    }
    WindowSignal Send(const SDL_Event& e) { return input.Translate(e, world->Feed()); }
    SdlInput input;
};

TEST_F(SdlInputTest, KeysArriveByTheirEngineCodesAndEscapeIsTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode engine;
    };
    // Several SDL keys may share one engine code, as Escape with the back key and Return with the
    // keypad's Enter. A key without an engine code gives None.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_7, KeyCode::Alpha7},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_RETURN, KeyCode::Return},
                          {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyFromSdl(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);

    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_ESCAPE)), WindowSignal::None);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // the key held down repeats
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a repeat is not a new press";
    // The ignored repeat must not release the key either: it stays held until the key-up.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlInputTest, TheLeftButtonIsFingerZeroInPixelsFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is not a touch
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0u);

    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 25));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1u);
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, SdlInput::MouseFinger);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 101.0f);  // the point's centre, two pixels per point
    // SDL counts y from the top: (25 + 0.5) * 2 = 51 pixels down, which is 149 up from the bottom.
    EXPECT_FLOAT_EQ(t.position.y, 200.0f - 51.0f);

    Send(Mouse(SDL_MOUSEMOTION, 60, 25));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 60, 25, SDL_BUTTON_RIGHT));  // other buttons do nothing
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 50 to 60 is 10 points, so 20 pixels; the half point added for the centre cancels out.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);

    Send(Mouse(SDL_MOUSEBUTTONUP, 60, 25));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame and is gone in the next.
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0u);

    // Mouse events that SDL makes up from touches are not a second touch.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 25, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0u);
}

TEST_F(SdlInputTest, TouchesAreFingersFromOneWithIdsReusedOnceFree) {
    // SDL's ids can be any number. The engine hands out its own from 1, so 9001 becomes 1 and 9002
    // becomes 2, while 0 stays with the mouse.
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2u);
    const Touch* first = Input::FindTouch(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->position.x, 100.0f);
    // A quarter of 200 is 50 pixels down, so 150 up. No half pixel is added here, unlike for the
    // mouse.
    EXPECT_FLOAT_EQ(first->position.y, 150.0f);
    ASSERT_NE(Input::FindTouch(2), nullptr);

    // The move and the lift fall into the same frame, and the end is the phase that must be seen.
    Send(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERMOTION, 1234, 0.5f, 0.5f));  // a finger never seen going down is ignored
    Frames(1);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    Send(Finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));
    Frames(1);
    EXPECT_NE(Input::FindTouch(1), nullptr) << "the freed id 1 is given to the new finger";
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
    // Finger 2 was never lifted, so it still counts beside the new finger 1.
    EXPECT_EQ(Input::TouchCount(), 2u);
}

TEST_F(SdlInputTest, FocusAndMinimisingPauseOnceAndClosingQuits) {
    // Input starts out as focused, so gaining focus at first has nothing to resume.
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), WindowSignal::None);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), WindowSignal::Pause);
    // Lost focus and minimising are separate reasons to pause. The first one to arrive gives
    // Pause, and Resume comes only when neither is left.
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), WindowSignal::None) << "already paused";
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_RESTORED)), WindowSignal::None) << "still without focus";
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), WindowSignal::Resume);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), WindowSignal::Pause);
    EXPECT_TRUE(input.Minimised());
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_RESTORED)), WindowSignal::Resume);
    // The app's own background and foreground events pause and resume as well, though they are not
    // window events.
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(Send(bg), WindowSignal::Pause);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(Send(bg), WindowSignal::Resume);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowSignal::Resized);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)), WindowSignal::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), WindowSignal::Quit);

    // Losing focus in the middle of a drag ends it as cancelled.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 25));
    // The press needs a frame of its own, so that a live touch exists for the lost focus to
    // cancel.
    Frames(1);
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The button comes up after its touch was cancelled, and this must not bring the touch back.
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 25));
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0u);
}

TEST_F(SdlInputTest, AMouseDragOrAFingerSteersTheFloatingJoystick) {
    Screen::SetResolution(400, 200);
    Canvas& canvas = MakeCanvas();
    // Anchors from (0,0) to (1,1) stretch the area over the whole canvas, so each press below
    // lands on it.
    UIRect& area = MakeRect(canvas, "area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    area.gameObject().AddComponent<Image>().color = Color::Clear();
    auto& joystick = area.gameObject().AddComponent<FloatingJoystick>();
    // The output is the drag in pixels divided by this range: 50 pixels give 1 and 25 give 0.5.
    joystick.handleRange = 50;
    Frames(1);

    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    // The press is processed before the motion is sent, so the drag is measured from the pressed
    // point.
    Frames(1);
    Send(Mouse(SDL_MOUSEMOTION, 125, 50));  // 25 points right: 50 pixels, the whole range
    Frames(1);
    EXPECT_NEAR(joystick.Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(joystick.Vertical(), 0.0f, 1e-4f);
    Send(Mouse(SDL_MOUSEBUTTONUP, 125, 50));
    Frames(1);
    EXPECT_EQ(joystick.Direction(), Vector2(0.0f));

    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Frames(1);
    Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.375f));  // a quarter of the height up: 25 pixels
    Frames(1);
    EXPECT_NEAR(joystick.Horizontal(), 0.0f, 1e-4f);
    // SDL's y fell from 0.5 to 0.375, yet the result is positive, because up is positive in the
    // engine.
    EXPECT_NEAR(joystick.Vertical(), 0.5f, 1e-4f);
}

}  // namespace
