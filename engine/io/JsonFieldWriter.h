// Internal to engine/io: a FieldVisitor that writes a type's fields into a JSON object, one member per field
// in visit order. Value forms: numbers, strings, arrays for vectors, Euler degrees [x,y,z] for quaternions,
// [r,g,b,a] for colours, enums by name (by integer when the value has none), lists as arrays.
// References have no JSON form here: they are reported and written as null. Strings that are not UTF-8
// are reported and written with the bad bytes replaced.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/io/JsonValues.h"

namespace engine::json {

class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(Json& object);

    // The first problem met ("field 'target': ..."), or empty.
    const std::string& Error() const { return _error; }

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Vector4& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Enum(std::string_view name, std::int32_t& value, std::span<const EnumEntry> names) override;
    void Reference(std::string_view name, RefSlot& ref) override;
    void List(std::string_view name, ListSlot& list) override;

private:
    // Adds a member to the object, or the next element when inside a list.
    void Put(std::string_view name, Json value);
    void Report(std::string_view name, const std::string& problem);

    Json& _object;
    std::vector<Json*> _lists;  // arrays being filled, innermost last
    std::vector<std::string_view> _listNames;
    std::string _error;
};

}  // namespace engine::json
