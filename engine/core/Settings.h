// Process-wide settings: named string values with built-in defaults at the call site. They come from the file
// settings.conf in the persistent data folder (lines "key = value", '#' comments) and then from the command
// line (--set key=value), which wins. Secrets such as pass phrases live here, never in code paths that log.
// A value a caller cannot use is reported in the log (key, value, what is expected) and the default applies.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Settings {
public:
    static void Set(std::string_view key, std::string_view value);
    [[nodiscard]] static std::optional<std::string> Find(std::string_view key);
    static std::string Get(std::string_view key, std::string_view fallback);
    // The whole number stored under `key` when it lies in [min, max]; otherwise `fallback`. A value that is
    // not a whole number or lies outside the range gets a warning naming the key, the value and the range,
    // once per key and value. Not for secrets: the value is shown.
    static int GetInt(std::string_view key, int fallback, int min = std::numeric_limits<int>::min(),
                      int max = std::numeric_limits<int>::max());
    // The same for a decimal number ("0.5", "2", "1e-3"): one that is not finite, or lies outside the
    // range, is reported and the fallback applies.
    static double GetDouble(std::string_view key, double fallback,
                            double min = std::numeric_limits<double>::lowest(),
                            double max = std::numeric_limits<double>::max());
    // Applies the lines of a settings file's text (a leading byte-order mark is skipped) and returns one
    // message per line it cannot read, with the file's name and the line's number but not its content,
    // which may hold a secret. The good lines apply all the same.
    static std::vector<std::string> LoadText(std::string_view text, std::string_view fileName);
    // Parses "key=value"; false when there is no '=' or the key is empty.
    static bool SetFromAssignment(std::string_view assignment);
    static void Clear();

private:
    static std::map<std::string, std::string, std::less<>>& Values();
    // The bad (key, value) pairs already reported.
    static std::set<std::pair<std::string, std::string>>& Reported();
};

}  // namespace engine
