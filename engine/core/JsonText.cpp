/*
 * Appends JSON pieces to the caller's string, leaving what is already there untouched. Numbers are
 * formatted in a stack buffer and only the characters written are copied, so commas, keys and
 * brackets are up to the caller.
 */
#include "engine/core/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Charconv.h"

namespace engine {

namespace {
template <class T>
void AppendFloating(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Negative zero compares equal to zero, so the assignment drops its sign.
    if (value == T(0)) value = T(0);  // no "-0"
    char buf[32];
    auto res = ToChars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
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

void AppendJsonNumber(std::string& out, double value) {
    AppendFloating(out, value);
}

void AppendJsonNumber(std::string& out, float value) {
    AppendFloating(out, value);
}

void AppendJsonNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void AppendJsonSeconds(std::string& out, double seconds) {
    char buf[40];
    auto res = ToChars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 4);
    out.append(buf, res.ptr);
}

}  // namespace engine
