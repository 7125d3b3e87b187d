#include "engine/io/JsonValues.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Charconv.h"

namespace engine::json {

namespace {

constexpr std::string_view NaNWord = "NaN";
constexpr std::string_view InfinityWord = "Infinity";
constexpr std::string_view MinusInfinityWord = "-Infinity";

bool ReadSpecial(const Json& value, double& out) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    if (s == NaNWord) {
        out = std::numeric_limits<double>::quiet_NaN();
    } else if (s == InfinityWord) {
        out = std::numeric_limits<double>::infinity();
    } else if (s == MinusInfinityWord) {
        out = -std::numeric_limits<double>::infinity();
    } else {
        return false;
    }
    return true;
}

Json Special(double value) {
    if (std::isnan(value)) return std::string(NaNWord);
    return std::string(value > 0 ? InfinityWord : MinusInfinityWord);
}

}  // namespace

Result<Json> Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Not only syntax errors: a number too big for a double ("1e400") is an out_of_range error of the
        // library, and must not escape to the caller either. Drop the library's "[json.exception.xxx.101] "
        // tag; keep "parse error at line L, column C: ..." or "number overflow parsing '1e400'".
        std::string what = e.what();
        if (const auto cut = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
            what.erase(0, cut + 2);
        return Status::Failure("not valid JSON: " + what, std::make_error_code(std::errc::invalid_argument));
    }
}

std::string Dump(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Special(value);
    // The shortest decimal for the float, read back as the double nearest to it: the library then writes
    // that double's shortest form, which is the same decimal.
    char buffer[64];
    const auto written = ToChars(buffer, buffer + sizeof buffer, value);
    double asDouble = static_cast<double>(value);
    FromChars(buffer, written.ptr, asDouble);
    return asDouble;
}

Json DoubleToJson(double value) {
    if (!std::isfinite(value)) return Special(value);
    return value;
}

bool ReadInt32(const Json& value, std::int32_t& out) {
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Max)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < Min || i > Max) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < Min || d > Max) return false;
        out = static_cast<std::int32_t>(d);
        return true;
    }
    return false;
}

bool ReadDouble(const Json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    return ReadSpecial(value, out);
}

bool ReadFloat(const Json& value, float& out) {
    double d = 0.0;
    if (!ReadDouble(value, d)) return false;
    constexpr double Max = std::numeric_limits<float>::max();
    if (std::isfinite(d) && std::abs(d) > Max) {
        // The shortest text of the largest float ("3.4028235e+38") reads as a double just above it; anything
        // that still rounds to it is that float, only what would round to infinity is out of range.
        const double halfStep = std::ldexp(
            1.0, std::numeric_limits<float>::max_exponent - 1 - std::numeric_limits<float>::digits);
        if (std::abs(d) >= Max + halfStep) return false;
        out = static_cast<float>(std::copysign(Max, d));
        return true;
    }
    out = static_cast<float>(d);
    return true;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (i + extra >= n) return false;  // cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        // No overlong forms, no surrogates, nothing above U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace engine::json
