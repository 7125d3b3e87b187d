// Floating-point text from the standard library, where it has it.
#include "engine/core/Charconv.h"

namespace engine {

// Arguments and result pass through unchanged: a buffer that is too small gives
// errc::value_too_large, and no terminating zero is written.
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}

// On failure `value` is left as it was, so check `ec`.
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

}  // namespace engine
