// The play trace: one JSON object per line, written while a play runs, so that tools and checks can read the
// play back. Every line starts with "t" (game time in seconds, 4 decimals), "frame" (the frame number) and
// "event", then the event's own members in the order they are added:
//
//     if (engine::Trace::On()) engine::Trace::Event("gate").Str("object", path).Str("job", "Chef");
//
// Off unless opened: `On()` is one load, so a trace point costs nothing in a play without a trace. Numbers
// are written in their shortest exact form (floats as floats), never with the locale, so the same play gives
// the same bytes. Main thread only. Depends on core.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Status.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class Trace {
public:
    class Line;

    static bool On() { return s_on; }
    // Starts a trace into `file` (truncated). Fails with the reason when the file cannot be made.
    static Status Open(const std::filesystem::path& file);
    // Starts a trace kept in memory (tests); TakeText returns what was written since and empties it.
    static void OpenInMemory();
    static std::string TakeText();
    // Writes what is buffered and stops the trace.
    static void Close();

    // A new line for `event`; it is written when the returned Line goes out of scope. Only call while On().
    static Line Event(std::string_view event);

private:
    static inline bool s_on = false;
};

class Trace::Line {
public:
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& Str(std::string_view key, std::string_view value);
    Line& Num(std::string_view key, double value);
    Line& Num(std::string_view key, float value);
    Line& Int(std::string_view key, std::int64_t value);
    Line& Bool(std::string_view key, bool value);
    Line& Vec3(std::string_view key, const Vector3& value);
    // The object's path from its scene root, names joined by '/'.
    Line& Object(std::string_view key, const GameObject& object);
    // A member whose value is already JSON text (an object of parameters, say).
    Line& Raw(std::string_view key, std::string_view json);

private:
    friend class Trace;
    Line() = default;
    void Key(std::string_view key);
};

}  // namespace engine
