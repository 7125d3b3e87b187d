// The portable floating-point text of Charconv.h. The shortest form is found as the fewest significant digits
// whose correctly rounded decimal (printf's %e) reads back as the value; it is then written the way
// std::to_chars writes it: fixed or scientific, whichever is shorter, fixed on a tie.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::to_chars_result NonFinite(char* first, char* last, double value) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    return Copy(first, last, text, std::strlen(text));
}

// Significant digits and the decimal exponent of the first one, from "d.ddde+XX".
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal Scientific(double magnitude, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, magnitude);
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

template <class T>
bool ReadsBack(const Decimal& d, T value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c.%se%d", d.digits[0], d.digits.c_str() + 1, d.exponent);
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(buf, nullptr) == value;
    else
        return std::strtod(buf, nullptr) == value;
}

// The fewest digits that read back: more digits than enough never stop reading back, so a binary search over
// 1..MaxDigits finds it.
template <class T>
Decimal Shortest(T magnitude) {
    constexpr int MaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    int lo = 1, hi = MaxDigits;
    Decimal best = Scientific(magnitude, MaxDigits);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Decimal d = Scientific(magnitude, mid);
        if (ReadsBack(d, magnitude)) {
            best = std::move(d);
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (static_cast<int>(best.digits.size()) != lo) best = Scientific(magnitude, lo);
    // Trailing zeros carry nothing (%e pads to the digits asked for).
    while (best.digits.size() > 1 && best.digits.back() == '0')
        best.digits.pop_back();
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
    const Decimal d = Shortest(magnitude);
    const int n = static_cast<int>(d.digits.size());

    std::string sci = d.digits.substr(0, 1);
    if (n > 1) sci += '.' + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    sci += exp;

    std::string fixed;
    if (d.exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    } else if (n <= d.exponent + 1) {
        // A whole number: the standard writes its exact digits, which may differ from the shortest ones padded.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
        fixed = buf;
    } else {
        fixed = d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + '.' +
                d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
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
