// The developer aids: the screenshot key's file names and folder, the frame-rate windows, and how the boot
// scene holds them asleep until dev.devtools=1.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevTools.h"
#include "game/devtools/FPS.h"
#include "game/devtools/FloatText.h"
#include "game/devtools/Screenshot.h"
#include "support/GameWorld.h"

using namespace Pelorin;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name. The FloatText test
// needs no world and so does without it.
class DevToolsTest : public testing_support::GameWorldTest {};

TEST(FloatText, TheGeneralFormWithUpToSevenSignificantDigits) {
    // The zero before the decimal point does not count as a digit, so a third shows seven 3s.
    // 12345678 has eight digits and is rounded into exponent form, and at the small end the switch
    // comes between 0.0001 and 0.00001.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {3.5f, "3.5"},
        {12.34567f, "12.34567"},
        {59.82456f, "59.82456"},
        {0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.25f, "-2.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

TEST_F(DevToolsTest, TheKeyWritesOnePictureNamedAfterTheGameTimeWhenItGoesDown) {
    const fs::path folder = dataDir / "shots";
    // This test makes the folder itself; that the component can make one is checked in the next
    // test.
    fs::create_directories(folder);
    auto& shot = engine::GameObject::Create("DevTools").AddComponent<Screenshot>();
    shot.FolderPath = folder.string();
    Frames(209);  // 3.4833 s
    world->Feed().KeyDown(engine::KeyCode::Space);
    Frames(1);   // the key goes down at 3.5 s
    Frames(30);  // held: no more pictures
    world->Feed().KeyUp(engine::KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(fs::exists(folder / "3.5.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
    EXPECT_EQ(shot.PathFor(12.34567f), folder.string() + "/12.34567.png");

    // Another key set in the scene; space then does nothing.
    shot.captureKey = engine::KeyCode::F12;
    // Space was released above and a frame has passed since, so this is a fresh press. Were it
    // still held, the missing picture would prove nothing about the changed key.
    world->Feed().KeyDown(engine::KeyCode::Space);
    Frames(1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

TEST_F(DevToolsTest, AnEmptyFolderMeansScreenshotsInTheDataFolderNotTheRootOfTheDisk) {
    auto& shot = engine::GameObject::Create("DevTools").AddComponent<Screenshot>();
    EXPECT_EQ(shot.PathFor(3.5f), (dataDir / "screenshots").string() + "/3.5.png");
    // The press is seen in frame 61, at 61 / 60 = 1.0166667 s, which seven significant digits turn
    // into 1.016667.
    Frames(60);
    world->Feed().KeyDown(engine::KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(fs::exists(dataDir / "screenshots" / "1.016667.png")) << "the folder is made for it";
    // Joining an empty folder and "/1.016667.png" without a check would give this path.
    EXPECT_FALSE(fs::exists("/1.016667.png"));
}

TEST_F(DevToolsTest, TheRateIsFramesOverAboutOneSecondAndLongFramesAreLeftOut) {
    engine::GameObject& go = engine::GameObject::Create("DevTools");
    auto& label = go.AddComponent<engine::Text>();
    auto& fps = go.AddComponent<FPS>();
    fps.fpsText = &label;

    Frames(40, 0.25);  // every frame too long: never counted, never shown
    EXPECT_EQ(fps.frames, 0);
    EXPECT_EQ(label.text, "");

    // 29 frames of 1/30 s make about 0.967 s, so the window is still open; the next frame
    // completes the second and closes it.
    Frames(29, 1.0 / 30.0);
    EXPECT_EQ(fps.frames, 29);
    EXPECT_EQ(label.text, "") << "not a second yet";
    Frames(1, 1.0 / 30.0);
    // The rate of the closed window stays readable although the counters have already gone back to
    // zero.
    EXPECT_NEAR(fps.Rate(), 30.0f, 0.01f);
    EXPECT_EQ(label.text, FloatText(fps.Rate()));
    EXPECT_EQ(fps.frames, 0) << "a new window";
    EXPECT_EQ(fps.seconds, 0.0f);

    // Without a label it counts and resets all the same.
    fps.fpsText = nullptr;
    // At the default 1/60 s per frame, 60 frames fill one window, so the count is zero again.
    Frames(60);
    EXPECT_NEAR(fps.Rate(), 60.0f, 0.05f);
    EXPECT_EQ(fps.frames, 0);
}

TEST_F(DevToolsTest, TheBootSceneHoldsThemAsleepUntilTheSettingWakesThem) {
    world->SetSceneSource(std::make_unique<engine::SceneFile>());
    ASSERT_NE(world->LoadScene("GameManager"), nullptr);
    // The argument true includes inactive objects; both components are asleep at this point and
    // would not be found otherwise.
    auto* shot = engine::FindObjectOfType<Screenshot>(true);
    auto* fps = engine::FindObjectOfType<FPS>(true);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(shot->IsActiveAndEnabled());
    EXPECT_EQ(shot->FolderPath, "");
    EXPECT_EQ(shot->captureKey, engine::KeyCode::Space);
    EXPECT_NE(fps->fpsText.Get(), nullptr);
    // Passing false must leave them asleep, so that the next call is what wakes them.
    ActivateDevTools(false);
    EXPECT_FALSE(shot->IsActiveAndEnabled());
    ActivateDevTools(true);
    EXPECT_TRUE(shot->IsActiveAndEnabled());
    EXPECT_TRUE(fps->IsActiveAndEnabled());
    // 70 frames are about 1.17 s, enough for the first window to close and write the label.
    Frames(70);
    EXPECT_FALSE(fps->fpsText->text.empty()) << "shows the rate";
}

TEST_F(DevToolsTest, WakingThemWithoutTheObjectIsAWarning) {
    // No scene is loaded here, so there is no object to wake. The capture has to exist before the
    // call to see its warning.
    engine::LogCapture log;
    ActivateDevTools(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "DevTools"), 1);
}

}  // namespace
