// The gameplay's rotation tweens turn the object and write the rotate trace line as they start.
#include "game/frame/GameTweens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "support/TestWorld.h"

using namespace Pelorin;

namespace {

// Closes the trace before the world is torn down, so that the in-memory trace opened by a test
// does not stay open for the next one.
class GameTweensTest : public testing_support::WorldTest {
protected:
    void TearDown() override {
        engine::Trace::Close();
        WorldTest::TearDown();
    }
};

TEST_F(GameTweensTest, RotateTurnsTheWorldRotationAndTracesItsTarget) {
    engine::Trace::OpenInMemory();
    engine::GameObject& player = engine::GameObject::Create("Player");
    engine::GameObject& model = engine::GameObject::Create("Model");
    model.transform().SetParent(&player.transform());
    // The turned parent tells world from local rotation: a local turn to 90 would end at 30 + 90 =
    // 120 in the world.
    player.transform().SetEulerAngles({0, 30, 0});
    GameTweens::Rotate(model.transform(), engine::Vector3{0, 90, 0}, 0.5f);
    // At 60 frames a second 0.5 s takes 30 frames, with one more for the start.
    Frames(1 + 30);
    EXPECT_NEAR(model.transform().EulerAngles().y, 90.0f, 1e-3f) << "world rotation, under a turned parent";
    GameTweens::Rotate(model.transform(), engine::Quat::Identity, 1.0f);
    // The second tween starts after 31 frames, which is the 31 / 60 = 0.5167 in its trace line.
    Frames(1 + 60);
    EXPECT_NEAR(engine::Quat::Angle(model.transform().Rotation(), engine::Quat::Identity), 0.0f, 0.05f);
    EXPECT_EQ(engine::Trace::TakeText(),
              "{\"t\":0.0000,\"frame\":0,\"event\":\"rotate\",\"object\":\"Player/Model\",\"to\":[0,90,0],"
              "\"duration\":0.5}\n"
              "{\"t\":0.5167,\"frame\":31,\"event\":\"rotate\",\"object\":\"Player/Model\",\"to\":[0,0,0],"
              "\"duration\":1}\n");
}

}  // namespace
