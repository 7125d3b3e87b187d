/*
 * Checks the easing curves in two ways: against values worked out by hand at chosen times, and
 * against rules that hold for whole groups of curves. The rules cover exact end values, clamping
 * outside 0 to 1, and the mirror symmetry between the In, Out and InOut forms. The group checks
 * reach curves by number, so they depend on the order of the Ease enum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct Case {
    Ease ease;
    float t;
    double expected;  // worked out by hand from the curve's formula
};

// In, Out and InOut of each family follow Linear in this order.
constexpr int FamilyCount = 10;
// Form 0 is In, 1 is Out and 2 is InOut; the leading 1 skips Linear. Family 1, form 2 gives 1 + 3
// + 2 = 6. A curve inserted between families, or a changed order within one, would make the
// symmetry checks compare the wrong curves.
Ease FamilyMember(int family, int form) {
    return static_cast<Ease>(1 + family * 3 + form);
}

}  // namespace

TEST(Ease, CurvesMatchTheirFormulas) {
    // Many InOut rows use t = 0.25 because the first half is the In curve at double speed and half
    // height: InCubic at 0.5 is 0.125, so InOutCubic at 0.25 is 0.0625. Elastic and Back use other
    // constants for InOut, so their rows don't follow from the In rows.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 0.29289322},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678},
        {Ease::InOutSine, 0.25f, 0.14644661},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InOutQuart, 0.25f, 0.03125},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InOutQuint, 0.25f, 0.015625},
        {Ease::InExpo, 0.5f, 0.03125},  // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InCirc, 0.5f, 0.1339746},  // 1 - sqrt(3/4)
        {Ease::OutCirc, 0.5f, 0.8660254},
        {Ease::InOutCirc, 0.25f, 0.0669873},
        {Ease::InElastic, 0.5f, -0.015625},  // -2^-5 sin(-5.75 * 2pi/3) = -2^-5 * 1/2
        {Ease::OutElastic, 0.5f, 1.015625},
        {Ease::InOutElastic, 0.25f, 0.0119694},  // -2^-5 sin(-490 deg) / 2
        {Ease::InBack, 0.5f, -0.0876975},        // 2.70158/8 - 1.70158/4: dips below 0
        {Ease::OutBack, 0.5f, 1.0876975},        // overshoots past 1
        {Ease::InOutBack, 0.25f, -0.0996818},    // overshoot 1.70158 * 1.525
        {Ease::OutBounce, 0.2f, 0.3025},         // first arc: 7.5625 t^2
        {Ease::OutBounce, 0.5f, 0.765625},       // second arc
        {Ease::OutBounce, 0.9f, 0.988125},       // third arc
        {Ease::OutBounce, 0.95f, 0.98453125},    // last arc: 7.5625 (0.95 - 2.625/2.75)^2 + 0.984375
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::InOutBounce, 0.25f, 0.1171875},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, BackOvershootIsAdjustable) {
    // With overshoot s, the In curve is (s + 1)t^3 - s t^2. At s = 0 only t^3 is left, which is
    // 0.125 at one half, and its Out mirror is 0.875.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875, 1e-6);  // no overshoot: out-cubic
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125, 1e-6);
    // An overshoot of 3 gives 4/8 - 3/4 = -0.25, a deeper dip than about -0.088 with the default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.5f, 3.0f), EaseValue(Ease::InBack, 0.5f, DefaultOvershoot));
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndOutMirrorsIn) {
    // The loop relies on InOutBounce being the last enumerator; a curve added after it would not
    // be checked here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        // Exact equality on purpose. Some formulas miss their ends, as 2^(10t - 10) gives 1/1024
        // at t = 0, so the ends need handling of their own.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        // Times outside the range hold the end values instead of running the formula on.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
    }
    for (int family = 0; family < FamilyCount; ++family) {
        const Ease in = FamilyMember(family, 0), out = FamilyMember(family, 1),
                   inOut = FamilyMember(family, 2);
        EXPECT_NEAR(EaseValue(inOut, 0.5f), 0.5, 1e-6) << EaseName(inOut);
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            // Out is In turned half round: OutQuad at 0.3 is 1 - 0.7^2 = 0.51.
            EXPECT_NEAR(EaseValue(out, t), 1.0 - EaseValue(in, 1.0f - t), 2e-6)
                << EaseName(out) << " at " << t;
            // InOut is its own mirror about the middle: InOutQuad gives 0.125 at 0.25 and 0.875 at
            // 0.75, which add up to 1.
            EXPECT_NEAR(EaseValue(inOut, 1.0f - t), 1.0 - EaseValue(inOut, t), 2e-6) << EaseName(inOut);
        }
    }
}
