/*
 * Pins the text form of local times and the clock that tests can replace. Format and Parse are
 * checked against fixed times, then against each other on the current time. The replaced clock is
 * shared state, so the test that sets it also puts it back.
 */
#include "game/data/LocalClock.h"

#include <gtest/gtest.h>

using Pelorin::LocalClock;
using namespace std::chrono;

namespace {

// Builds a local time directly from calendar fields, with no time zone conversion.
LocalClock::TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return LocalClock::TimePoint(local_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) +
                                 seconds(s));
}

TEST(LocalClock, WritesTheInvariantGeneralForm) {
    EXPECT_EQ(LocalClock::Format(At(2024, 3, 7, 14, 5, 9)), "03/07/2024 14:05:09");
    EXPECT_EQ(LocalClock::Format(At(1999, 12, 31, 0, 0, 0)), "12/31/1999 00:00:00");
    // Fractions are cut, not rounded: 999 ms past 23:59:59 stays on the same second and day.
    EXPECT_EQ(LocalClock::Format(At(2024, 2, 29, 23, 59, 59) + milliseconds(999)), "02/29/2024 23:59:59");
}

TEST(LocalClock, ReadsBackWhatItWritesAndNothingElse) {
    EXPECT_EQ(LocalClock::Parse("03/07/2024 14:05:09"), At(2024, 3, 7, 14, 5, 9));
    // Reading is looser than writing: month, day and hour may have one digit.
    EXPECT_EQ(LocalClock::Parse("3/7/2024 9:05:09"), At(2024, 3, 7, 9, 5, 9));
    EXPECT_EQ(LocalClock::Parse("02/29/2024 00:00:00"), At(2024, 2, 29, 0, 0, 0));
    // Covers missing parts, impossible dates such as 29 February 2023, fields out of range, stray
    // spaces and other separators.
    for (const char* bad :
         {"", "03/07/2024", "03/07/2024 14:05", "03/07/24 14:05:09", "13/07/2024 14:05:09",
          "02/30/2023 14:05:09", "02/29/2023 14:05:09", "00/07/2024 14:05:09", "03/07/2024 24:00:00",
          "03/07/2024 14:60:00", "03/07/2024 14:05:60", "03/07/2024 14:05:09 ", " 03/07/2024 14:05:09",
          "03-07-2024 14:05:09", "03/07/2024T14:05:09", "003/07/2024 14:05:09", "03/07/2024 2:05:09 PM"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LocalClock::Parse(bad).has_value());
    }
}

TEST(LocalClock, NowIsLocalAndFollowsTheTestClock) {
    // Cut to whole seconds, since the text holds no fraction and the round trip would otherwise
    // differ.
    const auto before = floor<seconds>(LocalClock::Now());
    EXPECT_TRUE(LocalClock::Parse(LocalClock::Format(before)).has_value());
    EXPECT_EQ(LocalClock::Parse(LocalClock::Format(before)), before);

    LocalClock::SetForTesting([] { return At(2030, 1, 2, 3, 4, 5); });
    EXPECT_EQ(LocalClock::Now(), At(2030, 1, 2, 3, 4, 5));
    // Null brings back the real clock.
    LocalClock::SetForTesting(nullptr);
    EXPECT_GE(LocalClock::Now(), before);
}

}  // namespace
