/*
 * Builds each trace line as JSON in one shared buffer and sends it to a file or to memory. Event
 * starts the line, the Line methods append members, and the destructor closes and writes it. A
 * Line holds no text of its own, so it must be gone before the next Event, which clears the
 * buffer.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The line being built; reused so that a steady trace allocates nothing.
std::string s_line;
std::FILE* s_file = nullptr;
bool s_memory = false;
std::string s_text;

}  // namespace

Status Trace::Open(const std::filesystem::path& file) {
    // Ends a running trace first, so file and memory are never both targets, and a failed open
    // leaves tracing off.
    Close();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        // Saved at once, because building the message may change errno.
        int err = errno;
        return Status::Failure(
            "cannot write the trace file " + file.string() + ": " + std::generic_category().message(err),
            std::error_code(err, std::generic_category()));
    }
    s_file = f;
    s_on = true;
    return Status::Success();
}

void Trace::OpenInMemory() {
    Close();
    s_memory = true;
    s_text.clear();
    s_on = true;
}

std::string Trace::TakeText() {
    std::string out;
    out.swap(s_text);
    return out;
}

void Trace::Close() {
    if (s_file) {
        std::fclose(s_file);
        s_file = nullptr;
    }
    // s_text is kept, so TakeText still works after Close.
    s_memory = false;
    s_on = false;
}

Trace::Line Trace::Event(std::string_view event) {
    s_line.clear();
    s_line += "{\"t\":";
    AppendJsonSeconds(s_line, Time::GameTime());
    s_line += ",\"frame\":";
    AppendJsonNumber(s_line, static_cast<std::int64_t>(Time::FrameCount()));
    s_line += ",\"event\":";
    AppendJsonString(s_line, event);
    // Built directly in the caller's object without a copy, so the destructor writes the line just
    // once.
    return Line();
}

Trace::Line::~Line() {
    s_line += "}\n";
    if (s_file) {
        // One line at a time, so a crash loses at most the line being written.
        std::fwrite(s_line.data(), 1, s_line.size(), s_file);
        std::fflush(s_file);
    } else if (s_memory) {
        s_text += s_line;
    }
}

void Trace::Line::Key(std::string_view key) {
    // The comma needs no first-member check, since Event has already written three members.
    s_line += ',';
    AppendJsonString(s_line, key);
    s_line += ':';
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    Key(key);
    AppendJsonNumber(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, float value) {
    Key(key);
    // Kept as a float: widened to double, 0.1f would need the digits 0.10000000149011612.
    AppendJsonNumber(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, std::int64_t value) {
    Key(key);
    AppendJsonNumber(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
    Key(key);
    s_line += value ? "true" : "false";
    return *this;
}

Trace::Line& Trace::Line::Vec3(std::string_view key, const Vector3& value) {
    Key(key);
    s_line += '[';
    AppendJsonNumber(s_line, value.x);
    s_line += ',';
    AppendJsonNumber(s_line, value.y);
    s_line += ',';
    AppendJsonNumber(s_line, value.z);
    s_line += ']';
    return *this;
}

Trace::Line& Trace::Line::Object(std::string_view key, const GameObject& object) {
    return Str(key, object.Path());
}

Trace::Line& Trace::Line::Raw(std::string_view key, std::string_view json) {
    Key(key);
    // Appended unescaped, so the text must be one complete JSON value without line breaks to keep
    // one object per line.
    s_line += json;
    return *this;
}

}  // namespace engine
