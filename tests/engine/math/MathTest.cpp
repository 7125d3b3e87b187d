#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
    // y up, z forward, x right: a yaw of 90 turns forward into right.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward, Vec3::Right);
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward, Vec3::Down);
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right, Vec3::Up);
    // Order: z first, then x, then y.
    const Quaternion composed =
        Quat::AngleAxis(30, Vec3::Up) * Quat::AngleAxis(40, Vec3::Right) * Quat::AngleAxis(50, Vec3::Forward);
    const Vector3 v{0.3f, -0.2f, 0.9f};
    ExpectNear(Quat::Euler(40, 30, 50) * v, composed * v);
}

TEST(Math, ToEulerInvertsEulerIntoZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 5, 180}, {45, 270, 0}, {0, 0, 0}, {300, 100, 200}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quat::ToEuler(Quat::Euler(e));
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
        // Same rotation, even when the angle set differs.
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quat::ToEuler(Quat::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
    // Gimbal lock keeps the rotation.
    const Vector3 locked = Quat::ToEuler(Quat::Euler(90, 30, 0));
    EXPECT_LT(Quat::Angle(Quat::Euler(locked), Quat::Euler(90, 30, 0)), 0.05f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quat::LookRotation(d, Vec3::Up);
        ExpectNear(q * Vec3::Forward, Normalize(d));
    }
    // Up is kept as close as possible.
    EXPECT_GT((Quat::LookRotation({1, 0, 1}) * Vec3::Up).y, 0.999f);
    // A zero direction gives the identity rather than NaN.
    ExpectNear(Quat::LookRotation(Vec3::Zero) * Vec3::Forward, Vec3::Forward);
}

TEST(Math, ShortestEulerTargetNeverTurnsMoreThanHalfway) {
    ExpectNear(ShortestEulerTarget({350, 10, 0}, {10, 350, 180}), {370, -10, 180});
    ExpectNear(ShortestEulerTarget({0, 0, 0}, {-180, 90, 270}), {180, 90, -90});
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080, 90), 90);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 200), -170);
}

TEST(Math, NormalizeOfZeroIsZero) {
    EXPECT_EQ(Normalize(Vector3{0.0f}), Vector3{0.0f});
    ExpectNear(Normalize(Vector3{1, 1, 0}), {0.70710678f, 0.70710678f, 0});
}
