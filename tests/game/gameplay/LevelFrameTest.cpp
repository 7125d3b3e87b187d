// The character's root on its track, the camera holder and the gameplay root's references.
#include <gtest/gtest.h>

#include "engine/anim/TimelinePlayer.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/track/SplineTrack.h"
#include "engine/track/TrackFollower.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace Pelorin;
using gameplay_test::Character;
using gameplay_test::GameplayTest;

namespace {

// Fixture for the objects that frame a level. Only the tests that need a moving root call
// PutOnTrack; the others build their cameras or gameplay root themselves.
class LevelFrameTest : public GameplayTest {
protected:
    // A straight track of 100 units along +z and the character's root on it.
    Character PutOnTrack(bool withFollower = true) {
        engine::GameObject& trackObject = engine::GameObject::Create("Track");
        auto& track = trackObject.AddComponent<engine::SplineTrack>();
        track.points = {{0, 0, 0}, {0, 0, 100}};
        // The track is rebuilt once its points are set and before a follower is given it.
        track.Rebuild();
        // The follower and the timeline player go onto the root before Player, so both are already
        // there when Player looks for them.
        return BuildCharacter([&](engine::GameObject& root) {
            if (withFollower) {
                auto& follower = root.AddComponent<engine::TrackFollower>();
                follower.track = &track;
                // Deliberately not the speed in the tuning record, so a test can see that Player
                // replaced it.
                follower.speed = 1.0f;
            }
            root.AddComponent<engine::TimelinePlayer>();
            root.AddComponent<Player>();
        });
    }
};

}  // namespace

TEST_F(LevelFrameTest, ThePlayerRunsItsTrackAtTheTuningRecordsSpeed) {
    // The record is written before the character is built, so the speed is there when Player comes
    // to read it.
    WriteSetting(R"({"moveSpeed": 6})");
    Character c = PutOnTrack();
    Player* player = c.root->GetComponent<Player>();
    ASSERT_NE(player->SplineFollower(), nullptr);
    EXPECT_EQ(player->SplineFollower()->speed, 6.0f);
    EXPECT_EQ(player->Playable(), c.root->GetComponent<engine::TimelinePlayer>());
    EXPECT_EQ(c.playerModel->player.Get(), player) << "the model finds its root above it";

    // Ten frames pass before the measurement starts, which keeps the first frames out of the
    // distance.
    Frames(10);
    const float z = c.root->transform().Position().z;
    const double percent = player->SplineFollower()->Percent();
    Frames(60);
    // Sixty frames of 1/60 s at speed 6 make 6 units, and 6 of the track's 100 units are a share
    // of 0.06.
    EXPECT_NEAR(c.root->transform().Position().z - z, 6.0f, 1e-3f);
    EXPECT_NEAR(player->SplineFollower()->Percent() - percent, 0.06, 1e-5);
}

TEST_F(LevelFrameTest, APlayerWithoutAFollowerSaysSo) {
    // The capture has to exist before the character is built, because the error may be logged
    // during the build.
    engine::LogCapture log;
    Character c = PutOnTrack(false);
    EXPECT_EQ(c.root->GetComponent<Player>()->SplineFollower(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "TrackFollower"), 1);
}

TEST_F(LevelFrameTest, TheFightingCameraTakesTheViewByItsPriority) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& brain = cameraObject.AddComponent<engine::CameraBrain>();
    // With no blend time the view changes at once, so one frame after a priority change the
    // camera's position can be compared exactly.
    brain.blendTime = 0.0f;
    engine::GameObject& followObject = engine::GameObject::Create("FollowCam");
    followObject.transform().SetPosition({0, 5, -7});
    followObject.AddComponent<engine::VirtualCamera>().priority = 10;
    engine::GameObject& fightObject = engine::GameObject::Create("FightingCam");
    fightObject.transform().SetPosition({4, 2, 0});
    auto& fight = fightObject.AddComponent<engine::VirtualCamera>();
    fight.priority = 0;
    engine::GameObject& holder = engine::GameObject::Create("Cameras");
    // Kept inactive until followCam is set, so the controller becomes active with its camera in
    // place.
    holder.SetActive(false);
    auto& controller = holder.AddComponent<CameraController>();
    controller.followCam = &fight;
    holder.SetActive(true);
    EXPECT_EQ(CameraController::Instance(), &controller);
    EXPECT_EQ(controller.FightingCam(), &fight);

    Frames(2);
    EXPECT_EQ(brain.ActiveCamera(), followObject.GetComponent<engine::VirtualCamera>());
    // The highest priority takes the view: 20 beats the follow camera's 10, and the 5 set further
    // down loses to it again.
    controller.SetActiveFightingCam(20);
    Frames(1);
    EXPECT_EQ(brain.ActiveCamera(), &fight);
    EXPECT_EQ(cameraObject.transform().Position(), engine::Vector3(4, 2, 0));
    controller.SetActiveFightingCam(5);
    Frames(1);
    EXPECT_EQ(brain.ActiveCamera(), followObject.GetComponent<engine::VirtualCamera>());

    // With no camera assigned, setting a priority must pass without effect or failure.
    controller.followCam = nullptr;
    controller.SetActiveFightingCam(30);  // nothing to raise
    engine::Destroy(holder);
    Frames(1);
    // Once the holder is destroyed, Instance gives null instead of a pointer to the dead
    // controller.
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

TEST_F(LevelFrameTest, TheGameplayRootNamesItsLevelAndCharacter) {
    Character c = BuildCharacter();
    engine::GameObject& levelObject = engine::GameObject::Create("Level");
    Level& level = levelObject.AddComponent<Level>();
    engine::GameObject& rootObject = engine::GameObject::Create("Gameplay");
    // The references are filled in while the root is inactive, so they are complete when it wakes.
    // The level above needs none and is active from the start.
    rootObject.SetActive(false);
    Gameplay& root = rootObject.AddComponent<Gameplay>();
    root.currentlevel = &level;
    root.playerModel = c.playerModel;
    rootObject.SetActive(true);
    EXPECT_EQ(Gameplay::Instance(), &root);
    EXPECT_EQ(root.CurrentLevel(), &level);
    EXPECT_EQ(root.PlayerModel(), c.playerModel);
    EXPECT_EQ(Level::Instance(), &level);
}
