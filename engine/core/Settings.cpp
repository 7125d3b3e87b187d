/*
 * Keeps settings as strings in one process-wide map and turns them into numbers only when they are
 * read. LoadText passes its lines to SetFromAssignment, which trims key and value and calls Set,
 * so a later value for a key replaces the earlier one. The numeric getters go through Find; a
 * value they reject stays in the map and is parsed again on the next read.
 */
#include "engine/core/Settings.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/Charconv.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The result is a view into the caller's text and is valid only as long as that text. '\r' is cut
// at the back because lines split at '\n' still carry it when the file has CRLF ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

// A function-local static is built on first call, so other static initialisers may use settings in
// any order. The transparent std::less<> lets Find search by string_view without making a
// std::string.
std::map<std::string, std::string, std::less<>>& Settings::Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

std::set<std::pair<std::string, std::string>>& Settings::Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

void Settings::Set(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
}

std::optional<std::string> Settings::Find(std::string_view key) {
    auto it = Values().find(key);
    if (it == Values().end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
    auto v = Find(key);
    return v ? *v : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback, int min, int max) {
    auto v = Find(key);
    if (!v) return fallback;
    int out = 0;
    const std::string_view s = Trim(*v);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it cannot use and still succeeds, so "12px" gives 12
    // with ptr at 'p'; the ptr test is what rejects it. Empty or overflowing text sets ec.
    if (ec == std::errc() && ptr == s.data() + s.size() && out >= min && out <= max) return out;
    // Some callers read their setting every frame: each bad value is reported once.
    if (Reported().emplace(std::string(key), *v).second) {
        const bool anyInt = min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max();
        Log::Warning("[settings] the setting ", key, " = '", *v, "' is not used: expected a whole number",
                     anyInt ? std::string() : " from " + std::to_string(min) + " to " + std::to_string(max),
                     "; the default ", fallback, " applies");
    }
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback, double min, double max) {
    auto v = Find(key);
    if (!v) return fallback;
    double out = 0;
    const std::string_view s = Trim(*v);
    auto [ptr, ec] = FromChars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out) && out >= min && out <= max)
        return out;
    // The set is shared with GetInt and holds the untrimmed value, so a pair already reported
    // there stays quiet here, while a new bad value for the key warns again.
    if (Reported().emplace(std::string(key), *v).second) {
        const bool anyNumber =
            min == std::numeric_limits<double>::lowest() && max == std::numeric_limits<double>::max();
        // With min 0 and the default max, for example, the warning reads "expected a finite number
        // of 0 or more".
        std::ostringstream range;
        if (anyNumber)
            ;
        else if (max == std::numeric_limits<double>::max())
            range << " of " << min << " or more";
        else if (min == std::numeric_limits<double>::lowest())
            range << " up to " << max;
        else
            range << " from " << min << " to " << max;
        Log::Warning("[settings] the setting ", key, " = '", *v, "' is not used: expected a finite number",
                     range.str(), "; the default ", fallback, " applies");
    }
    return fallback;
}

bool Settings::SetFromAssignment(std::string_view assignment) {
    // Only the first '=' splits, so "a=b=c" stores "b=c" under "a". An empty value is accepted.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = Trim(assignment.substr(0, eq));
    if (key.empty()) return false;
    Set(key, Trim(assignment.substr(eq + 1)));
    return true;
}

std::vector<std::string> Settings::LoadText(std::string_view text, std::string_view fileName) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first key, or hide a '#' at the start.
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::vector<std::string> bad;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // place in the file.
        ++number;
        const std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#') continue;
        // The line's content is not repeated: it may hold a secret.
        if (!SetFromAssignment(s))
            bad.push_back(std::string(fileName) + ":" + std::to_string(number) + ": expected 'key = value'");
    }
    return bad;
}

void Settings::Clear() {
    Values().clear();
    Reported().clear();
}

}  // namespace engine
