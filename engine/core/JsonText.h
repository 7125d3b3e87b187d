// Pieces of JSON text for writers that build their lines by hand (the play trace, the local service logs):
// strings escaped for JSON and numbers in their shortest exact form, never with the locale. Depends on the
// standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a quoted JSON string; quotes, backslashes and control characters are escaped.
void AppendJsonString(std::string& out, std::string_view text);
// Shortest form that reads back as the same value; "-0" is written as 0, and NaN or infinities (which JSON
// cannot hold) as null.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, float value);
void AppendJsonNumber(std::string& out, std::int64_t value);
// A time in seconds with four decimals ("12.5000"), as every line of the trace and the service logs starts.
void AppendJsonSeconds(std::string& out, double seconds);

}  // namespace engine
