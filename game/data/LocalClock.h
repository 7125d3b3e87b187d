// The wall clock in local time, and the text form the save file keeps a date and time in: the invariant
// culture's general form "MM/dd/yyyy HH:mm:ss" (24-hour clock, no time zone). Tests may replace the clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Pelorin {

class LocalClock {
public:
    // A local date and time at the system clock's resolution.
    using TimePoint = std::chrono::local_time<std::chrono::system_clock::duration>;

    // The current local time (the system clock shifted by the local zone's offset at this moment).
    static TimePoint Now();

    // "03/07/2024 14:05:09" for 7 March 2024, 2:05:09 pm; fractions of a second are dropped.
    static std::string Format(TimePoint time);

    // Reads what Format writes, also with one-digit month, day or hour ("3/7/2024 9:05:09"); nothing for any
    // other text or an impossible date or time.
    static std::optional<TimePoint> Parse(std::string_view text);

    // ---- test seam: not for game code ----
    // Now() returns what `clock` gives until it is set back to nullptr.
    static void SetForTesting(TimePoint (*clock)());

    LocalClock() = delete;
};

}  // namespace Pelorin
