#include "game/frame/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"

using Pelorin::MathUtils;

namespace {

// Turn by turn, the way the wrap is defined.
float TurnByTurn(float angle) {
    while (angle < 0.0f)
        angle += 360.0f;
    while (angle > 360.0f)
        angle -= 360.0f;
    return angle;
}

}  // namespace

TEST(MathUtils, Clamp360KeepsBothEnds) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-30, 330},     {725, 5},          {360, 360},       {0, 0},
                          {720, 360},     {-360, 0},         {-720, 0},        {359.5f, 359.5f},
                          {360.5f, 0.5f}, {-0.25f, 359.75f}, {1080.25f, 0.25f}};
    for (const Case& c : cases)
        EXPECT_EQ(MathUtils::Clamp360(c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(MathUtils::Clamp360(-720.0f))) << "whole negative turns end on +0";
    // A tiny negative angle rounds up to the top end, as adding a turn does.
    EXPECT_EQ(MathUtils::Clamp360(-1e-6f), 360.0f);
}

TEST(MathUtils, Clamp360MatchesTurnByTurnBitForBitAndEndsForHugeAngles) {
    engine::Random::InitState(360);
    for (int i = 0; i < 3000; ++i) {
        const float scale = i % 3 == 0 ? 1e5f : (i % 3 == 1 ? 2000.0f : 1.0f);
        const float a = engine::Random::Range(-1.0f, 1.0f) * scale;
        EXPECT_EQ(MathUtils::Clamp360(a), TurnByTurn(a)) << a;
    }
    for (float a : {4.5e7f, -4.5e7f, 6.7e7f + 0.5f})
        EXPECT_EQ(MathUtils::Clamp360(a), TurnByTurn(a)) << a;
    // Beyond 2^33 a single turn no longer changes a float; the wrap still ends, inside the range.
    for (float a : {1e12f, -1e12f, 3.4e38f}) {
        const float r = MathUtils::Clamp360(a);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 360.0f);
    }
}
