// The portable floating-point text of Charconv.h. The shortest form is found as the fewest significant digits
// whose correctly rounded decimal (printf's %e) reads back as the value; it is then written the way
// std::to_chars writes it: fixed or scientific, whichever is shorter, fixed on a tie.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Charconv.h"

namespace engine::portable {

namespace {

std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t n) {
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

constexpr std::uint64_t Pow10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::to_chars_result NonFinite(char* first, char* last, double value) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    return Copy(first, last, text, std::strlen(text));
}

// A decimal with `digits` significant digits: mantissa * 10^(exponent - digits + 1), `exponent` being that of
// the first digit.
struct Decimal {
    std::uint64_t mantissa = 0;
    int digits = 1;
    int exponent = 0;
};

// The correctly rounded decimal of `digits` digits (printf's %e).
Decimal Nearest(double magnitude, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, magnitude);
    Decimal d;
    d.digits = digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.mantissa = d.mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

template <class T>
T Read(const Decimal& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(d.mantissa), d.exponent - d.digits + 1);
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(buf, nullptr);
    else
        return std::strtod(buf, nullptr);
}

// A decimal of `digits` digits that reads back as `value`, if there is one: the nearest, or, where the value's
// rounding interval is lopsided (a power of two has closer neighbours below than above), the next one on the
// far side of the value.
template <class T>
std::optional<Decimal> ReadingBack(T value, int digits) {
    Decimal d = Nearest(static_cast<double>(value), digits);
    const T read = Read<T>(d);
    if (read == value) return d;
    const std::uint64_t lowest = digits > 1 ? Pow10(digits - 1) : 1;
    if (read < value) {
        ++d.mantissa;
        if (d.mantissa == Pow10(digits)) {
            d.mantissa = lowest;
            ++d.exponent;
        }
    } else {
        if (d.mantissa == lowest) return std::nullopt;
        --d.mantissa;
    }
    if (Read<T>(d) == value) return d;
    return std::nullopt;
}

// The fewest digits that read back: more digits than enough never stop reading back, so a binary search over
// 1..MaxDigits finds it.
template <class T>
Decimal Shortest(T magnitude) {
    constexpr int MaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    int lo = 1, hi = MaxDigits;
    Decimal best = Nearest(static_cast<double>(magnitude), MaxDigits);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (auto d = ReadingBack(magnitude, mid)) {
            best = *d;
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (best.digits != lo) best = ReadingBack(magnitude, lo).value_or(best);
    // Trailing zeros carry nothing.
    while (best.digits > 1 && best.mantissa % 10 == 0) {
        best.mantissa /= 10;
        --best.digits;
    }
    return best;
}

template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
    if (!std::isfinite(value)) return NonFinite(first, last, static_cast<double>(value));
    std::string out;
    if (std::signbit(value)) out += '-';
    const T magnitude = std::fabs(value);
    if (magnitude == T(0)) {
        out += '0';
        return Copy(first, last, out.data(), out.size());
    }
    const Decimal shortest = Shortest(magnitude);
    const std::string digits = std::to_string(shortest.mantissa);
    const int n = static_cast<int>(digits.size());
    const int exponent = shortest.exponent;

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += '.' + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exp;

    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
        // A whole number: the standard writes its exact digits, which may differ from the shortest ones padded.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
        fixed = buf;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    out += fixed.size() <= sci.size() ? fixed : sci;
    return Copy(first, last, out.data(), out.size());
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return ShortestChars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, float value) { return ShortestChars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    if (precision < 0) precision = 6;
    auto print = [&](char* out, std::size_t size) {
        if (format == std::chars_format::fixed) return std::snprintf(out, size, "%.*f", precision, value);
        if (format == std::chars_format::scientific) return std::snprintf(out, size, "%.*e", precision, value);
        return std::snprintf(out, size, "%.*g", precision, value);
    };
    const int n = print(nullptr, 0);
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    print(buf.data(), buf.size());
    return Copy(first, last, buf.data(), static_cast<std::size_t>(n));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto word = [&](const char* at, const char* w) {
        const std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(last - at) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (lower(at[i]) != w[i]) return false;
        return true;
    };
    if (word(p, "inf")) {
        const char* end = word(p, "infinity") ? p + 8 : p + 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {end, std::errc()};
    }
    if (word(p, "nan")) {
        const char* end = p + 3;
        // "nan(chars)": letters, digits and '_' between the brackets.
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q < last && *q == ')') end = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc()};
    }
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* q = p;
    bool nonZero = false;
    int digits = 0;
    while (q < last && isDigit(*q)) {
        nonZero |= *q != '0';
        ++q;
        ++digits;
    }
    if (q < last && *q == '.') {
        ++q;
        while (q < last && isDigit(*q)) {
            nonZero |= *q != '0';
            ++q;
            ++digits;
        }
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        if (e < last && isDigit(*e)) {
            while (e < last && isDigit(*e))
                ++e;
            q = e;
        }
    }
    const std::string text(first, q);
    const double parsed = std::strtod(text.c_str(), nullptr);
    // Too large becomes infinity and too small zero: both are out of range, and the value stays as it was.
    if (std::isinf(parsed) || (parsed == 0.0 && nonZero)) return {q, std::errc::result_out_of_range};
    value = parsed;
    return {q, std::errc()};
}

}  // namespace engine::portable
