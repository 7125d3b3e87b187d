// Process-wide settings: named string values with built-in defaults at the call site. They come from the file
// settings.conf in the persistent data folder (lines "key = value", '#' comments) and then from the command
// line (--set key=value), which wins. Secrets such as pass phrases live here, never in code paths that log.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static void Set(std::string_view key, std::string_view value);
    [[nodiscard]] static std::optional<std::string> Find(std::string_view key);
    static std::string Get(std::string_view key, std::string_view fallback);
    static int GetInt(std::string_view key, int fallback);
    // A decimal number ("0.5", "2", "1e-3"); the fallback when the value is not one, or is not finite.
    static double GetDouble(std::string_view key, double fallback);
    // Reads a settings file; returns false with a message for a line it cannot read (the others still apply).
    // A missing file is not an error.
    static bool LoadFile(const std::string& path, std::string& error);
    // Parses "key=value"; false when there is no '=' or the key is empty.
    static bool SetFromAssignment(std::string_view assignment);
    static void Clear();

private:
    static std::map<std::string, std::string, std::less<>>& Values();
};

}  // namespace engine
