// settings.conf of arbitrary bytes: every line is a comment, an assignment or a reported bad line, and the
// good lines apply all the same. Each assignment read from the file is found again under its trimmed key
// (the last one for a key wins), and the typed readings of every value stay within what they promise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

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
    static const std::filesystem::path folder =
        (engine::Log::SetEcho(false), fuzz::ScratchFolder("settings-file"));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder / "settings.conf";
    fuzz::WriteAll(file, text);

    engine::Settings::Clear();
    std::string error;
    const bool ok = engine::Settings::LoadFile(file.string(), error);
    fuzz::Check(ok == error.empty());

    // What the file should have set: the last assignment of each key, line by line.
    std::map<std::string, std::string> expected;
    std::istringstream lines{std::string(text)};
    bool anyBad = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#') continue;
        const std::size_t eq = s.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(s.substr(0, eq));
        if (key.empty()) {
            anyBad = true;
            continue;
        }
        expected[std::string(key)] = std::string(Trim(s.substr(eq + 1)));
    }
    fuzz::Check(ok == !anyBad);
    for (const auto& [key, value] : expected) {
        fuzz::Check(engine::Settings::Find(key) == value);
        fuzz::Check(engine::Settings::Get(key, "fallback") == value);
        const double d = engine::Settings::GetDouble(key, 0.25);
        fuzz::Check(std::isfinite(d));
        (void)engine::Settings::GetInt(key, -7);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
