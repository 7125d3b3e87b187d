// Floating-point numbers to text and back, exactly as std::to_chars and std::from_chars do it (shortest exact
// form, fixed or general with a precision; never the locale). Where the standard library has them (the
// desktop) these forward to it (CharconvStd.cpp); a library without them (the web build's) gets the portable
// versions in engine::portable (CharconvPortable.cpp). The build picks one of the two by what the library
// offers; the desktop tests hold the portable versions to the standard ones. Standard library only.
#pragma once

#include <charconv>

namespace engine {

// The shortest text that reads back as `value` (std::to_chars(first, last, value)).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// `format` is fixed, scientific or general, with `precision` digits as printf counts them.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
// A decimal number, "inf"/"infinity" or "nan" (no leading blanks, no '+', no hex), as std::from_chars reads it.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

namespace portable {

// The same four on printf and strtod: digit for digit what the standard library gives.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace portable

}  // namespace engine
