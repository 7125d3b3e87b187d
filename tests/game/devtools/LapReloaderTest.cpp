// Laps of the shipped level, booted from the shipped boot scene and played by the bot: with
// dev.reload_at_end=1 the follower's end reopens the gameplay scene through the scene manager, and every lap
// starts with the objects the first one started with; without the setting the end changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Screen.h"
#include "game/devtools/LapReloader.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/AutoplayPolicy.h"
#include "game/gameplay/Gameplay.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

class LapReloaderTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        engine::Settings::Clear();
        world->SetSceneSource(std::make_unique<engine::SceneFile>());
        engine::Screen::SetResolution(540, 960);
        engine::Trace::OpenInMemory();
    }
    void TearDown() override {
        engine::Trace::Close();
        engine::Settings::Clear();
        GameWorldTest::TearDown();
    }
    // As the game starts: the boot scene, the bot (when it plays) before the first frame, then the frames
    // until the level is up.
    void Boot(bool bot = false) {
        ASSERT_NE(world->LoadScene("GameManager"), nullptr);
        // Left alone the character stops for good at the first boxer; the bot plays the level to its end.
        if (bot) AutoPlayer::Launch(AutoplayPolicy::Parse("best").Value());
        reloader = engine::FindObjectOfType<LapReloader>(true);
        ASSERT_NE(reloader, nullptr);
        for (int i = 0; i < 120 && !Gameplay::Instance(); ++i)
            Frames(1);
        ASSERT_NE(Gameplay::Instance(), nullptr);
    }
    // The lap events of the trace so far, as "start 1 <objects>", "end 1 <objects>"...
    std::vector<std::string> Laps() {
        text += engine::Trace::TakeText();
        static const std::regex lap(R"re("event":"lap","lap":(\d+),"action":"(\w+)","objects":(\d+))re");
        std::vector<std::string> laps;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), lap); it != std::sregex_iterator();
             ++it)
            laps.push_back((*it)[2].str() + " " + (*it)[1].str() + " " + (*it)[3].str());
        return laps;
    }

    LapReloader* reloader = nullptr;
    std::string text;
    engine::LogCapture log;
};

}  // namespace

TEST_F(LapReloaderTest, EachEndReopensTheLevelAndEveryLapStartsWithTheSameObjects) {
    engine::Settings::Set(LapReloader::Setting, "1");
    Boot(true);
    Frames(2);
    ASSERT_EQ(reloader->Lap(), 1);
    const std::size_t objects = reloader->ObjectsAtStart();
    const Gameplay* first = Gameplay::Instance();
    // A lap of the whole shipped level takes about a minute and a half.
    for (int i = 0; i < 60 * 400 && reloader->Lap() < 3; ++i)
        Frames(1);
    ASSERT_EQ(reloader->Lap(), 3);
    EXPECT_NE(Gameplay::Instance(), first);
    EXPECT_EQ(reloader->ObjectsAtStart(), objects);

    const std::vector<std::string> laps = Laps();
    ASSERT_EQ(laps.size(), 5u);
    const std::string count = std::to_string(objects);
    EXPECT_EQ(laps[0], "start 1 " + count);
    EXPECT_EQ(laps[1].substr(0, 6), "end 1 ");
    EXPECT_EQ(laps[2], "start 2 " + count);
    EXPECT_EQ(laps[3].substr(0, 6), "end 2 ");
    EXPECT_EQ(laps[4], "start 3 " + count);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{});
    // The log gives each boundary's memory as well.
    const std::vector<std::string> info = log.Lines(engine::LogLevel::Info);
    const auto memory = std::count_if(info.begin(), info.end(), [](const std::string& line) {
        return std::regex_search(
            line,
            std::regex(
                R"(\[soak\] lap \d (start|end) at [0-9.]+ s: \d+ objects alive, resident memory [1-9]\d* kB)"));
    });
    EXPECT_EQ(memory, 5);
}

TEST_F(LapReloaderTest, WithoutTheSettingTheLevelStaysAsItIs) {
    Boot();
    const Gameplay* first = Gameplay::Instance();
    Frames(60 * 20);
    EXPECT_FALSE(reloader->Enabled());
    EXPECT_EQ(reloader->Lap(), 0);
    EXPECT_EQ(Gameplay::Instance(), first);
    EXPECT_EQ(Laps(), std::vector<std::string>{});
}
