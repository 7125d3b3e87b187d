// The shipped scenes: the boot scene carries the sound manager and the device service, the gameplay scene
// starts its music under it, and the sample buttons click.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Utils.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

class GameSoundsTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Needs the world made by the base SetUp. From here on LoadScene reads scenes through
        // SceneFile.
        world->SetSceneSource(std::make_unique<engine::SceneFile>());
    }
    void TearDown() override {
        // Closes the trace here rather than in the tests, so it also happens when an ASSERT ends a
        // test early.
        engine::Trace::Close();
        GameWorldTest::TearDown();
    }
};

TEST_F(GameSoundsTest, TheGameplayMusicPlaysUnderTheGameplayScene) {
    engine::LogCapture log;
    // Opened before the load, so that the start of the music cannot slip by unrecorded.
    engine::Trace::OpenInMemory();
    ASSERT_NE(world->LoadScene("GameManager"), nullptr);
    SoundManager* sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(Utils::Instance(), nullptr);
    EXPECT_TRUE(Utils::Instance()->vibrationCustomizable);
    // The test never asks for the gameplay scene: loading the boot scene has to bring it up within
    // these frames.
    Frames(120);
    ASSERT_NE(SceneManager::Instance()->GetLoadedScene(SceneID::Gameplay), nullptr);
    EXPECT_TRUE(sounds->IsMusicPlaying(SoundKeys::GameplayMusic));
    // Checked apart from the key, because a track that has run out still counts as the current
    // music.
    EXPECT_TRUE(sounds->MusicPlayer()->IsPlaying());
    EXPECT_TRUE(sounds->MusicPlayer()->Loop());
    const std::string trace = engine::Trace::TakeText();
    EXPECT_NE(trace.find("\"event\":\"sound\",\"key\":\"music\",\"pitch\":1,\"music\":true"),
              std::string::npos)
        << trace;
    // The message after << is evaluated only on failure, when there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}

TEST_F(GameSoundsTest, TheSampleButtonsClick) {
    ASSERT_NE(world->LoadScene("GameManager"), nullptr);
    SceneManager* sm = SceneManager::Instance();
    sm->OpenScene(SceneID::Sample);
    // Opening a scene takes a number of frames; the limit of 1000 turns a scene that never arrives
    // into a failure instead of a hang.
    for (int i = 0; i < 1000 && !sm->GetLoadedScene(SceneID::Sample); ++i)
        Frames(1);
    auto* sample = dynamic_cast<SampleScene*>(sm->GetLoadedScene(SceneID::Sample));
    ASSERT_NE(sample, nullptr);
    // Opened just before the press, which keeps sounds made while loading out of the text. No
    // frame follows, so the click has to be traced within Press itself.
    engine::Trace::OpenInMemory();
    sample->flyingPopupButton->Press();
    const std::string trace = engine::Trace::TakeText();
    EXPECT_NE(trace.find("\"event\":\"sound\",\"key\":\"click\",\"pitch\":1,\"music\":false"),
              std::string::npos)
        << trace;
}

}  // namespace
