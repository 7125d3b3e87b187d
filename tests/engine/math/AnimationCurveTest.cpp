#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"

using namespace engine;

namespace {

std::vector<float> Times(const AnimationCurve& c) {
    std::vector<float> t;
    for (const Keyframe& k : c.Keys())
        t.push_back(k.time);
    return t;
}

Keyframe Weighted(Keyframe k, WeightedMode mode) {
    k.weightedMode = mode;
    return k;
}

}  // namespace

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesAnExistingTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(c.AddKey(3.0f, 30.0f), 3);
    EXPECT_EQ(Times(c), (std::vector<float>{0, 1, 2, 3}));

    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(c.Length(), 4);
    EXPECT_EQ(c[1].value, 10.0f) << "a refused key changes nothing";
    // Near is not equal: only an exact time is refused.
    EXPECT_EQ(c.AddKey(1.0005f, 5.0f), 2);
}

TEST(AnimationCurve, SetKeysSortsStablyAndMoveAndRemoveKeepTheOrder) {
    AnimationCurve c({{3, 30}, {1, 10}, {2, 20}, {1, 11}});
    EXPECT_EQ(Times(c), (std::vector<float>{1, 1, 2, 3}));
    EXPECT_EQ(c[0].value, 10.0f);
    EXPECT_EQ(c[1].value, 11.0f) << "equal times keep their given order";

    c.SetKeys({{0, 0}, {1, 10}, {2, 20}});
    EXPECT_EQ(c.MoveKey(0, {5, 50}), 2);
    EXPECT_EQ(Times(c), (std::vector<float>{1, 2, 5}));
    EXPECT_EQ(c.MoveKey(2, {1, 0}), -1) << "another key sits at that time";
    EXPECT_EQ(Times(c), (std::vector<float>{1, 2, 5}));
    EXPECT_EQ(c.MoveKey(1, {2, 22}), 1) << "moving a key onto its own time edits it";
    EXPECT_EQ(c[1].value, 22.0f);
    c.RemoveKey(0);
    EXPECT_EQ(Times(c), (std::vector<float>{2, 5}));
}

TEST(AnimationCurve, EvaluateWithoutSegmentsClampsOrIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    const AnimationCurve one({{2, 7, 5, 5}});
    for (float t : {-10.0f, 2.0f, 100.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f);

    const AnimationCurve two({{1, 3, 9, 9}, {2, 8, 9, 9}});
    EXPECT_EQ(two.Evaluate(-5.0f), 3.0f);
    EXPECT_EQ(two.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(two.Evaluate(2.0f), 8.0f);
    EXPECT_EQ(two.Evaluate(50.0f), 8.0f);
    EXPECT_EQ(two.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

TEST(AnimationCurve, EvaluateIsCubicHermiteFromTheTangents) {
    // Segment 0..2 from 1 to 3 with out tangent 2 and in tangent -1; segment 2..3 from 3 to 0 with out 4, in
    // 0.
    const AnimationCurve c({{0, 1, 0, 2}, {2, 3, -1, 4}, {3, 0, 0, 0}});
    struct Case {
        float t, v;
    };
    // Hand-computed: v = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1 with s = (t - t0) / dt.
    const Case cases[] = {{0.5f, 1.96875f}, {1.0f, 2.75f}, {2.0f, 3.0f}, {2.5f, 2.0f}};
    for (const Case& k : cases)
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-6f) << "t=" << k.t;
}

TEST(AnimationCurve, WeightsShapeTheSegmentOnlyOnTheirWeightedSide) {
    // Both sides weighted 1: x(u) = 3u(1-u)^2 + u^3, y(u) = 3u^2 - 2u^3; u = 0.25 gives (0.4375, 0.15625).
    const Keyframe from(0, 0, 0, 0, 1, 1), to(1, 1, 0, 0, 1, 1);
    EXPECT_NEAR(
        AnimationCurve({Weighted(from, WeightedMode::Out), Weighted(to, WeightedMode::In)}).Evaluate(0.4375f),
        0.15625f, 1e-6f);
    EXPECT_NEAR(AnimationCurve({Weighted(from, WeightedMode::Both), Weighted(to, WeightedMode::Both)})
                    .Evaluate(0.4375f),
                0.15625f, 1e-6f);
    // Weights on the sides away from the segment, or none in use: the plain Hermite value 3s^2 - 2s^3.
    const float hermite = 0.40673828125f;
    EXPECT_NEAR(AnimationCurve({from, to}).Evaluate(0.4375f), hermite, 1e-6f);
    EXPECT_NEAR(
        AnimationCurve({Weighted(from, WeightedMode::In), Weighted(to, WeightedMode::Out)}).Evaluate(0.4375f),
        hermite, 1e-6f);

    // One side weighted 1 (the other 1/3) over a 2 s segment with out tangent 0.5: at u = 0.5,
    // x = 0.75 of the segment (t = 2.5) and y = 0.875; the Hermite value there would be 0.890625.
    const AnimationCurve oneSide(
        {Weighted(Keyframe(1, 0, 0, 0.5f, 0, 1), WeightedMode::Out), Keyframe(3, 1)});
    EXPECT_NEAR(oneSide.Evaluate(2.5f), 0.875f, 1e-6f);
}

TEST(AnimationCurve, DefaultWeightsMatchHermiteAndInfiniteTangentsStep) {
    const Keyframe a(0, 1, 0, 2), b(2, 3, -1, 0);
    const AnimationCurve plain({a, b});
    const AnimationCurve weighted({Weighted(a, WeightedMode::Both), Weighted(b, WeightedMode::Both)});
    for (float t = 0.0f; t <= 2.0f; t += 0.125f)
        EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-6f) << t;

    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}
