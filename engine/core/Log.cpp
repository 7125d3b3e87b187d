/*
 * Sends each line to standard error, if the echo settings let it through, and to every registered
 * LogCapture. One global mutex guards those settings and the capture list; each capture guards its
 * own lines with another. Write takes the global one first, and the capture's readers take only
 * their own, so the two cannot deadlock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;
std::atomic<int> g_errors{0};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Atomic and outside the lock; errors count even when echo is off.
    if (level == LogLevel::Error) ++g_errors;
    std::lock_guard lock(g_mutex);
    if (g_echo && level >= g_echoLevel) {
        // A string_view need not end in a null, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    const LogLine line{level, std::string(text)};
    // Still under g_mutex, so a capture cannot finish its destructor while a line is being added
    // to it.
    for (LogCapture* c : g_captures)
        c->Add(line);
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_echoLevel = level;
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

int Log::ErrorCount() {
    return g_errors.load();
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    std::erase(g_captures, this);
}

void LogCapture::Add(const LogLine& line) {
    std::lock_guard lock(_mutex);
    _lines.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    // Returns a copy, which other threads can no longer change.
    return _lines;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        // An empty text is found in every string, so the default argument counts all lines of the
        // level.
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace engine
