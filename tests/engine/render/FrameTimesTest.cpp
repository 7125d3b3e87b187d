/*
 * Checks the median, the 90th percentile and the text report computed from a handful of frame
 * times, including none at all.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/render/FrameTimes.h"

namespace {

TEST(FrameTimes, MedianAndNinetiethPercentileInterpolateBetweenRanks) {
    struct Case {
        std::initializer_list<double> ms;
        double median, p90;
    };
    // The rank is 0.9 * (n - 1): for 1, 5, 9 it is 1.8, giving 5 + 0.8 * 4 = 8.2. Input order does
    // not matter, and no samples give 0.
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{7.0}, 7.0, 7.0},
        {{4.0, 2.0}, 3.0, 3.8},
        {{9.0, 1.0, 5.0}, 5.0, 8.2},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100}, 6.0, 10.0},  // one slow frame moves neither much
    };
    for (const Case& c : cases) {
        engine::FrameTimes t;
        for (double ms : c.ms)
            t.Add(ms);
        EXPECT_DOUBLE_EQ(t.Median(), c.median);
        EXPECT_NEAR(t.Percentile90(), c.p90, 1e-9);
    }
}

TEST(FrameTimes, AReportSaysWhatItMeasuredAndStartsAfresh) {
    engine::FrameTimes t;
    for (double ms : {4.0, 5.0, 6.0})
        t.Add(ms);
    EXPECT_EQ(t.Report(), "median 5.00 ms, 90th percentile 5.80 ms over 3 frames");
    EXPECT_EQ(t.Count(), 0u);
}

}  // namespace
