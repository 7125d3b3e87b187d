// The engine's log: lines with a level, echoed to standard error and readable by tests through LogCapture.
// Safe to call from any thread.
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Info(const Args&... args) {
        Write(LogLevel::Info, Concat(args...));
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Write(LogLevel::Warning, Concat(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Concat(args...));
    }

    // Lines at or above this level are echoed to standard error (default: Info). Capture is not affected.
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool echo);
    static int ErrorCount();  // errors since the process started

    template <class... Args>
    static std::string Concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Records every log line written while it exists (on any thread). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Lines(LogLevel level) const;
    // Number of lines of `level` that contain `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogLine& line);
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

}  // namespace engine
