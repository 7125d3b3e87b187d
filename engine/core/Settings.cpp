#include "engine/core/Settings.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

std::map<std::string, std::string, std::less<>>& Settings::Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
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

int Settings::GetInt(std::string_view key, int fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    int out = 0;
    const std::string_view s = Trim(*v);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return (ec == std::errc() && ptr == s.data() + s.size()) ? out : fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    double out = 0;
    const std::string_view s = Trim(*v);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return (ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out)) ? out : fallback;
}

bool Settings::SetFromAssignment(std::string_view assignment) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = Trim(assignment.substr(0, eq));
    if (key.empty()) return false;
    Set(key, Trim(assignment.substr(eq + 1)));
    return true;
}

bool Settings::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return true;
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#') continue;
        if (!SetFromAssignment(s)) {
            // The line's content is not repeated: it may hold a secret.
            error = path + ":" + std::to_string(number) + ": expected 'key = value'";
            ok = false;
        }
    }
    return ok;
}

void Settings::Clear() {
    Values().clear();
}

}  // namespace engine
