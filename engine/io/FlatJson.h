// Small configuration files that are one JSON object of plain values ({"key": 12, "other": "text"}): read
// into a list of members in file order, without the JSON library leaving engine/io. Depends on Status.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Status.h"

namespace engine {

// A plain JSON value: a string, a whole number (written without a fraction or exponent), any other number,
// or a boolean.
using FlatJsonValue = std::variant<std::string, std::int64_t, double, bool>;

struct FlatJsonMember {
    std::string key;
    FlatJsonValue value;
};

struct FlatJsonObject {
    std::vector<FlatJsonMember> members;
    // One message per member that was left out because its value is null, an array or an object.
    std::vector<std::string> skipped;
};

// Reads `text`, which must be one JSON object. `what` names the source in messages (a file name). Fails
// when the text is not JSON or not an object; members that are not plain values are skipped with a message.
Result<FlatJsonObject> ParseFlatJsonObject(std::string_view text, std::string_view what);

}  // namespace engine
