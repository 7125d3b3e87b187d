// settings.conf of arbitrary bytes: every line is a comment, an assignment or a reported bad line (named by
// its number, never by its content, which may hold a secret), and the good lines apply all the same. Each
// assignment is found again under its trimmed key (the last one for a key wins), and the typed readings of
// every value stay within what they promise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Settings::Clear();
    const std::vector<std::string> bad = engine::Settings::LoadText(text, "settings.conf");

    // What the file should have done, line by line: the last assignment of each key, and the bad lines.
    std::map<std::string, std::string> expected;
    std::vector<std::string> expectedBad;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view s = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (s.empty() || s.front() == '#') continue;
        const std::size_t eq = s.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? std::string_view{} : Trim(s.substr(0, eq));
        if (key.empty()) {
            expectedBad.push_back("settings.conf:" + std::to_string(number) + ": expected 'key = value'");
            continue;
        }
        expected[std::string(key)] = std::string(Trim(s.substr(eq + 1)));
    }
    fuzz::Check(bad == expectedBad);
    for (const auto& [key, value] : expected) {
        fuzz::Check(engine::Settings::Find(key) == value);
        fuzz::Check(engine::Settings::Get(key, "fallback") == value);
        fuzz::Check(std::isfinite(engine::Settings::GetDouble(key, 0.25)));
        const double ranged = engine::Settings::GetDouble(key, 0.5, 0.0, 1.0);
        fuzz::Check(ranged >= 0.0 && ranged <= 1.0);
        const int whole = engine::Settings::GetInt(key, 7, 1, 60);
        fuzz::Check(whole >= 1 && whole <= 60);
    }
    return 0;
}
