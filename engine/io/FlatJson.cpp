/*
 * Converts the text of one JSON object into a list of plain typed members. Text that does not
 * parse, or whose root is not an object, fails the whole call, while a null, array or object value
 * costs only its own member and leaves a message in skipped.
 */
#include "engine/io/FlatJson.h"

#include "engine/io/JsonValues.h"

namespace engine {

Result<FlatJsonObject> ParseFlatJsonObject(std::string_view text, std::string_view what) {
    auto parsed = json::Parse(text);
    if (!parsed) return Status::Failure(std::string(what) + ": " + parsed.Error(), parsed.GetStatus().Code());
    const json::Json& root = parsed.Value();
    if (!root.is_object())
        return Status::Failure(std::string(what) + ": expected a JSON object of keys and values, got " +
                                   std::string(json::Describe(root)),
                               std::make_error_code(std::errc::invalid_argument));
    FlatJsonObject out;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            out.members.push_back({key, value.get<std::string>()});
        } else if (value.is_boolean()) {
            out.members.push_back({key, value.get<bool>()});
        } else if (value.is_number_integer() && !value.is_number_unsigned()) {
            // The library's is_number_integer() is also true for unsigned values, which is why the
            // condition excludes them; they need the range check below.
            out.members.push_back({key, value.get<std::int64_t>()});
        } else if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // 9223372036854775807 still fits and stays a whole number; 9223372036854775808 would
            // turn negative in an int64, so it becomes a double and may lose its last digits.
            if (u <= static_cast<std::uint64_t>(INT64_MAX))
                out.members.push_back({key, static_cast<std::int64_t>(u)});
            else
                out.members.push_back({key, static_cast<double>(u)});
        } else if (value.is_number()) {
            // Numbers written with a fraction or exponent arrive here, so 12.0 is stored as a
            // double and 12 as an integer.
            out.members.push_back({key, value.get<double>()});
        } else {
            out.skipped.push_back(std::string(what) + ": \"" + key +
                                  "\": expected a string, number or boolean, got " +
                                  std::string(json::Describe(value)));
        }
    }
    return out;
}

}  // namespace engine
