/*
 * Keeps local time as a plain count without a zone, and turns it into text and back. Now takes the
 * system time and adds the zone offset, unless a replacement clock is installed. Parse consumes
 * its view from the front through two small readers, so its chain of calls spells out the accepted
 * layout, and range checks follow once the whole text has matched.
 */
#include "game/data/LocalClock.h"

#include <time.h>

#include <charconv>
#include <cstdio>

namespace Pelorin {

namespace {

// Plain shared state without a lock; null means the system clock is used.
LocalClock::TimePoint (*g_clock)() = nullptr;

// Reads an unsigned number of `minDigits` to `maxDigits` digits at the front of `text` and moves past it.
bool ReadNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& out) {
    std::size_t n = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
        ++n;
    // Failure leaves the view where it was. Digits beyond maxDigits also stay in it, so "123/"
    // read as a month takes 12 and then fails at the expected slash.
    if (n < minDigits) return false;
    std::from_chars(text.data(), text.data() + n, out);
    text.remove_prefix(n);
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

LocalClock::TimePoint LocalClock::Now() {
    if (g_clock) return g_clock();
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return TimePoint(now.time_since_epoch());
    // tm_gmtoff is in seconds east of UTC, so an offset of 3600 moves the count one hour forward.
    // If the conversion above fails, the time is returned unshifted.
    return TimePoint(now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

std::string LocalClock::Format(TimePoint time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day stays non-negative even before 1970.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<seconds>(time - day));
    char text[48];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<LocalClock::TimePoint> LocalClock::Parse(std::string_view text) {
    using namespace std::chrono;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 1, 2, month) || !Expect(text, '/') || !ReadNumber(text, 1, 2, day) ||
        !Expect(text, '/') || !ReadNumber(text, 4, 4, year) || !Expect(text, ' ') ||
        !ReadNumber(text, 1, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, 2, minute) ||
        !Expect(text, ':') || !ReadNumber(text, 2, 2, second) || !text.empty())
        return std::nullopt;
    // ok() below knows month lengths and leap years: 02/29/2024 passes and 02/29/2023 does not.
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return TimePoint(local_days(date) + hours(hour) + minutes(minute) + seconds(second));
}

// The pointer is stored as given, so the function must stay callable until it is replaced or
// reset.
void LocalClock::SetForTesting(TimePoint (*clock)()) {
    g_clock = clock;
}

}  // namespace Pelorin
