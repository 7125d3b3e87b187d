// Frame pacing on a clock stepped by hand: frames come one period apart whatever the work takes, a slow
// stretch does not make the following frames rush, and an uncapped rate never waits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/FramePacer.h"

using engine::FramePacer;

namespace {

struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              sleeps.push_back(s);
                              now += s;
                          });
    }
};

TEST(FramePacer, HoldsFramesToTheTargetRate) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    EXPECT_DOUBLE_EQ(pacer.NextFrame(60), 1.0 / 60) << "the first frame gets one period";
    for (int i = 0; i < 10; ++i) {
        t.now += 0.004;  // the frame's work
        EXPECT_NEAR(pacer.NextFrame(60), 1.0 / 60, 1e-9);
    }
    ASSERT_EQ(t.sleeps.size(), 10u);
    EXPECT_NEAR(t.sleeps.back(), 1.0 / 60 - 0.004, 1e-9);
}

TEST(FramePacer, ASlowStretchDoesNotMakeTheNextFramesRush) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.NextFrame(30);
    for (int i = 0; i < 3; ++i) {
        t.now += 0.2;  // far slower than a frame
        EXPECT_NEAR(pacer.NextFrame(30), 0.2, 1e-9) << "a slow frame reports its real length";
    }
    for (int i = 0; i < 5; ++i) {
        t.now += 0.001;
        EXPECT_NEAR(pacer.NextFrame(30), 1.0 / 30, 1e-9) << "back at the rate, not faster";
    }
}

TEST(FramePacer, AnUncappedRateNeverWaitsAndRestartGivesOnePeriod) {
    FakeTime t;
    FramePacer pacer = t.Pacer();
    pacer.NextFrame(-1);
    t.now += 0.003;
    EXPECT_NEAR(pacer.NextFrame(-1), 0.003, 1e-12);
    t.now += 0.0;
    EXPECT_NEAR(pacer.NextFrame(0), 0.0, 1e-12);
    EXPECT_TRUE(t.sleeps.empty());
    t.now += 5.0;  // a long pause
    pacer.Restart();
    EXPECT_DOUBLE_EQ(pacer.NextFrame(50), 1.0 / 50);
}

}  // namespace
