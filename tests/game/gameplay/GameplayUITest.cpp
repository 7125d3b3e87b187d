// The HUD at creation and its restart button, and the static instances of the scene's frame components.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Level.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace Pelorin;
using gameplay_test::Character;
using gameplay_test::GameplayTest;

namespace {

class GameplayUITest : public GameplayTest {
protected:
    // A HUD as the scene lays it out: caption, joystick and button under one canvas, fields set before the
    // creation hooks run.
    GameplayUI& MakeHud(const std::string& name = "HUD") {
        engine::GameObject& hud = engine::GameObject::Create(name);
        hud.SetActive(false);
        hud.AddComponent<engine::Canvas>();
        // Children go under the inactive root, so their components too wait for the activation at
        // the end.
        auto child = [&](const char* n) -> engine::GameObject& {
            engine::GameObject& go = engine::GameObject::Create(n);
            go.transform().SetParent(&hud.transform());
            go.AddComponent<engine::UIRect>();
            return go;
        };
        auto& caption = child("TapToPlay").AddComponent<engine::Text>();
        caption.text = "Tap to play";
        engine::GameObject& area = child("Joystick");
        area.AddComponent<engine::Image>().color = engine::Color::Clear();
        auto& stick = area.AddComponent<engine::FloatingJoystick>();
        engine::GameObject& restart = child("Restart");
        restart.AddComponent<engine::Image>();
        auto& button = restart.AddComponent<engine::Button>();
        auto& ui = hud.AddComponent<GameplayUI>();
        ui.tapToPlayText = &caption;
        ui.joystick = &stick;
        ui.restartBtn = &button;
        // Activation runs the creation hooks, which need the three references set above to hide
        // the caption and subscribe to the button.
        hud.SetActive(true);
        return ui;
    }
};

}  // namespace

TEST_F(GameplayUITest, AtCreationTheCaptionIsHiddenAndTheHudIsPublished) {
    GameplayUI& ui = MakeHud();
    EXPECT_EQ(GameplayUI::Instance(), &ui);
    EXPECT_FALSE(ui.tapToPlayText->gameObject().ActiveSelf());
    EXPECT_EQ(ui.Joystick(), ui.joystick.Get());
    EXPECT_TRUE(ui.Joystick()->IsActiveAndEnabled());
    // Exactly one listener: a second subscription would run the handler twice for each press.
    EXPECT_EQ(ui.restartBtn->OnClick().ListenerCount(), 1u) << "the handler is subscribed";

    // Despite the method's name, true shows the caption and false hides it.
    ui.HiddenUI(true);
    EXPECT_TRUE(ui.tapToPlayText->gameObject().ActiveSelf());
    ui.HiddenUI(false);
    EXPECT_FALSE(ui.tapToPlayText->gameObject().ActiveSelf());
}

TEST_F(GameplayUITest, TheRestartButtonChangesNothingInThePlay) {
    GameplayUI& ui = MakeHud();
    Character c = BuildCharacter();
    // Gives the play a job, a tool and a sideways offset, so that a restart which reset any of
    // them would be noticed below.
    c.playerModel->OnTouchGate(JobType::Chef);
    c.playerModel->OnTouchJobTool(JobType::Chef);
    c.model->transform().SetLocalPosition({1.5f, 0, 0});
    Frames(2);
    // Counted after two frames, so that objects still settling from the setup do not disturb the
    // comparison.
    const std::size_t objects = world->ObjectCount();

    // Press goes through the button's subscription, and the next line calls the handler directly;
    // neither may change the play.
    ui.restartBtn->Press();
    ui.OnRestartBtnClick();
    // Lets delayed effects happen before the checks, since a destroyed object, for one, is seen as
    // gone after a frame has run.
    Frames(2);
    EXPECT_EQ(world->ObjectCount(), objects);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Chef);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Chef);
    EXPECT_EQ(c.model->transform().LocalPosition().x, 1.5f);
    EXPECT_FALSE(ui.tapToPlayText->gameObject().ActiveSelf());
    EXPECT_EQ(GameplayUI::Instance(), &ui);
}

TEST_F(GameplayUITest, InstancesAreTheLatestAndReadAsAbsentOnceGone) {
    GameplayUI& first = MakeHud("HUD1");
    GameplayUI& second = MakeHud("HUD2");
    EXPECT_EQ(GameplayUI::Instance(), &second) << "a later scene's HUD overwrites the earlier one";
    (void)first;
    engine::Destroy(second.gameObject());
    Frames(1);
    // The first HUD is still alive, but the instance does not fall back to it: the static holds
    // the latest HUD or reads as null.
    EXPECT_EQ(GameplayUI::Instance(), nullptr);

    engine::GameObject& levelObject = engine::GameObject::Create("Level");
    Level& level = levelObject.AddComponent<Level>();
    EXPECT_EQ(Level::Instance(), &level);
    engine::Destroy(levelObject);
    // The frame completes the destruction; `level` must not be used after it.
    Frames(1);
    EXPECT_EQ(Level::Instance(), nullptr);
}

TEST_F(GameplayUITest, AHudWithoutItsElementsStillComesUp) {
    engine::LogCapture log;
    engine::GameObject& hud = engine::GameObject::Create("Bare");
    // Unlike in MakeHud, the object is already active, so the component comes up with its caption,
    // joystick and button references empty. The hooks and the calls below have to cope with that
    // without logging an error.
    GameplayUI& ui = hud.AddComponent<GameplayUI>();
    ui.HiddenUI(true);
    ui.OnRestartBtnClick();
    // A missing joystick is handed on as null, so callers have to check for it.
    EXPECT_EQ(ui.Joystick(), nullptr);
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}
