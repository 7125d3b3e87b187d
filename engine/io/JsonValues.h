// Internal to engine/io: the JSON library's value type and the conversions that every JSON reader and writer
// of the engine shares (numbers in their shortest form, the words for "what came" in error messages).
// Only engine/io sources include this header, since it brings in the JSON library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Status.h"

namespace engine::json {

// Ordered objects: members come out in the order they were written (the save file relies on this).
using Json = nlohmann::ordered_json;

// Parses a whole text; the error gives the parser's line and column.
Result<Json> Parse(std::string_view text);
// Compact text; strings that are not valid UTF-8 have the bad bytes replaced (U+FFFD) instead of failing.
std::string Dump(const Json& value, int indent = -1);

// A float as the shortest number that reads back as the same float (0.1f gives 0.1). JSON has no NaN or
// infinity, so those are written as the strings "NaN", "Infinity" and "-Infinity".
Json FloatToJson(float value);
Json DoubleToJson(double value);

// Readers of one JSON value; false when the value does not fit (wrong kind, fraction, out of range).
// Integers accept a number with no fraction (3 or 3.0); floats accept integers and the three words above.
bool ReadInt32(const Json& value, std::int32_t& out);
bool ReadFloat(const Json& value, float& out);
bool ReadDouble(const Json& value, double& out);

// True when `text` is well-formed UTF-8 (JSON text must be).
bool IsValidUtf8(std::string_view text);

// What a value is, for "expected ..., got ..." messages: "null", "a boolean", "a number", "a string",
// "an array", "an object".
std::string_view Describe(const Json& value);

}  // namespace engine::json
