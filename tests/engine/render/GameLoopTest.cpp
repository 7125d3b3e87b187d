// The headless run loop: the game clock steps at the target frame rate, so a run of N seconds is N seconds
// of play, and screenshots land every so many seconds in the folder asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/render/GameLoop.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class GameLoopTest : public testing_support::WorldTest {};

TEST_F(GameLoopTest, AHeadlessRunStepsTheClockAtTheTargetRateAndTakesItsPictures) {
    world->SetTargetFrameRate(30);
    // Neither folder exists yet, so Open has to create both levels.
    const std::filesystem::path shots = dataDir / "shots" / "nested";
    RunSettings run;
    run.window.headless = true;
    run.window.width = 64;
    run.window.height = 48;
    run.seconds = 1.0;
    run.screenshotsDir = shots.string();
    run.everySeconds = 0.25;
    long frames = 0;
    std::vector<std::string> pictures;
    {
        // The loop lives in its own scope; the frame count and picture paths are copied out to be
        // checked after it is gone.
        GameLoop loop(*world);
        const Status opened = loop.Open(run);
        ASSERT_TRUE(opened) << opened.Error();
        EXPECT_TRUE(loop.Headless());
        frames = loop.Run();
        pictures = loop.Screenshots();
    }
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);
    // One picture for the first frame, then one as each quarter second is reached: 0.25, 0.5, 0.75
    // and 1.0. Frame 8 is the first past 0.25, at 8/30 = 0.27 s.
    ASSERT_EQ(pictures.size(), 5u);
    for (const std::string& p : pictures)
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(std::filesystem::path(pictures[0]).filename(), "shot-001-0.03s.png") << "the first frame";
    EXPECT_EQ(std::filesystem::path(pictures[1]).filename(), "shot-002-0.27s.png")
        << "the first frame at or past 0.25 s, at 30 frames a second";
}

TEST_F(GameLoopTest, StopsAfterItsFramesOrWhenTheGameQuits) {
    RunSettings run;
    run.window.headless = true;
    run.window.width = 32;
    run.window.height = 32;
    run.frames = 7;
    GameLoop loop(*world);
    const Status opened = loop.Open(run);
    ASSERT_TRUE(opened) << opened.Error();
    EXPECT_EQ(loop.Run(), 7);
    // The limit of 7 frames still stands for the second Run, so its 0 comes from the quit alone.
    world->Quit();
    EXPECT_EQ(loop.Run(), 0) << "a quit game runs no more frames";
}

TEST_F(GameLoopTest, AScreenshotFolderThatCannotBeMadeIsAnError) {
    // An ordinary file stands where a parent folder is needed, so creating the folder below it
    // must fail. Open reports that in its Status, before any frame is run.
    const std::filesystem::path file = dataDir / "a-file";
    std::ofstream(file) << "x";
    RunSettings run;
    run.window.headless = true;
    run.screenshotsDir = (file / "shots").string();
    GameLoop loop(*world);
    const Status opened = loop.Open(run);
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.Error().find("screenshot folder"), std::string::npos) << opened.Error();
}

}  // namespace
