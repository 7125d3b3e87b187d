// Floating-point text from the portable versions, for a standard library without them (the web build's).
#include "engine/core/Charconv.h"

namespace engine {

std::to_chars_result ToChars(char* first, char* last, double value) {
    return portable::ToChars(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return portable::ToChars(first, last, value, format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return portable::FromChars(first, last, value);
}

}  // namespace engine
