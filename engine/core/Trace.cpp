#include "engine/core/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Charconv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The line being built; reused so that a steady trace allocates nothing.
std::string s_line;
std::FILE* s_file = nullptr;
bool s_memory = false;
std::string s_text;

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

template <class T>
void AppendNumber(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == T(0)) value = T(0);  // no "-0"
    char buf[32];
    auto res = ToChars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace

Status Trace::Open(const std::filesystem::path& file) {
    Close();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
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
    s_memory = false;
    s_on = false;
}

Trace::Line Trace::Event(std::string_view event) {
    s_line.clear();
    s_line += "{\"t\":";
    char buf[40];
    auto res = ToChars(buf, buf + sizeof buf, Time::GameTime(), std::chars_format::fixed, 4);
    s_line.append(buf, res.ptr);
    s_line += ",\"frame\":";
    res = std::to_chars(buf, buf + sizeof buf, Time::FrameCount());
    s_line.append(buf, res.ptr);
    s_line += ",\"event\":";
    AppendEscaped(s_line, event);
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
    s_line += ',';
    AppendEscaped(s_line, key);
    s_line += ':';
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    Key(key);
    AppendEscaped(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    Key(key);
    AppendNumber(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, float value) {
    Key(key);
    AppendNumber(s_line, value);
    return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, std::int64_t value) {
    Key(key);
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    s_line.append(buf, res.ptr);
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
    AppendNumber(s_line, value.x);
    s_line += ',';
    AppendNumber(s_line, value.y);
    s_line += ',';
    AppendNumber(s_line, value.z);
    s_line += ']';
    return *this;
}

Trace::Line& Trace::Line::Object(std::string_view key, const GameObject& object) {
    return Str(key, object.Path());
}

Trace::Line& Trace::Line::Raw(std::string_view key, std::string_view json) {
    Key(key);
    s_line += json;
    return *this;
}

}  // namespace engine
