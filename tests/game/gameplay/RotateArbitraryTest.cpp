#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/gameplay/RotateArbitrary.h"
#include "support/GameWorld.h"

namespace {

using namespace engine;

using RotateArbitraryTest = testing_support::GameWorldTest;

// The spin rate is in degrees per second of smoothed frame time, about each local axis.
TEST_F(RotateArbitraryTest, TurnsBySpeedTimesTheSmoothedFrameTime) {
    struct Case {
        Vector3 speed;
        Vector3 after;  // local Euler angles after 1 s of steady 1/60 s frames
    };
    const Case cases[] = {{{0, 90, 0}, {0, 90, 0}}, {{10, 0, -20}, {10, 0, -20}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        GameObject& go = GameObject::Create("Prop");
        auto& spin = go.AddComponent<Pelorin::RotateArbitrary>();
        EXPECT_EQ(spin.speed, Vector3(0.0f)) << "default";
        spin.speed = c.speed;
        Frames(60);
        EXPECT_NEAR(glm::length(go.transform().LocalEulerAngles() - c.after), 0.0f, 1e-3f);
        Destroy(go);
    }
    // A quarter turn about the local up axis: forward now points right.
    GameObject& go = GameObject::Create("Sign");
    go.AddComponent<Pelorin::RotateArbitrary>().speed = {0, 90, 0};
    Frames(60);
    EXPECT_NEAR(glm::length(go.transform().Forward() - Vec3::Right), 0.0f, 1e-3f);
}

}  // namespace
