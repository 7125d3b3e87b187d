/*
 * Formats a float as text independently of the locale, handling non-finite values first.
 */
#include "game/devtools/FloatText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Charconv.h"

namespace Pelorin {

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Seven digits hide the widening to double: 0.1f, about 0.100000001, still prints as "0.1".
    const auto res = engine::ToChars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    std::string out(buf, res.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

}  // namespace Pelorin
