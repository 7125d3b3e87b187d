// Internal to engine/io: a FieldVisitor that reads a type's fields from a JSON object, the one walk shared by
// JSON records and scene files. Members missing from the object keep the field's value; a member of the
// wrong kind stops the read with an error naming the member ("field 'skins[1]': expected a string or null,
// got a number"). Accepted forms: true/false; integers (3 or 3.0); numbers for float and double (integers
// too; "NaN", "Infinity", "-Infinity"); strings (null gives ""); Vector2/3/4 as arrays of 2/3/4 numbers;
// Quaternion as 3 Euler degrees; Color as [r,g,b], [r,g,b,a] or "#RRGGBB"/"#RRGGBBAA"; enums by name or by
// integer; references as a path string or null (through a ReferenceResolver); lists as arrays (null: empty).
// Readers of scene files refuse numbers that are not finite; a type's own refusal (FieldVisitor::Invalid)
// of such a value comes first.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/io/JsonValues.h"

namespace engine::json {

// Turns a reference path into a target for a Ref field. Scene files give one; plain records have none.
class ReferenceResolver {
public:
    // Points `ref` at what `path` names; a failure says why (no object there, or not of the ref's type).
    virtual Status Resolve(std::string_view path, RefSlot& ref) = 0;

protected:
    ~ReferenceResolver() = default;
};

class JsonFieldReader final : public FieldVisitor {
public:
    struct Options {
        // Members that no visited field names are an error (scene files), or ignored (JSON records).
        bool rejectUnknownMembers = false;
        // Members the caller reads itself, so they are not unknown.
        std::span<const std::string_view> otherMembers = {};
        ReferenceResolver* references = nullptr;
        // How messages call a member: "field" for fields, "key" for the shape of a file.
        std::string_view noun = "field";
        // Whose members these are, for the unknown-member hint ("fields of Test.Mover: ...").
        std::string_view owner = {};
        // Numbers must be finite: "NaN", "Infinity" and "-Infinity" are refused (scene files).
        bool finiteNumbers = false;
    };

    JsonFieldReader(const Json& object, Options options);

    // Call after the visit: checks for numbers that are not finite and unknown members when asked to. False
    // when the read failed.
    bool Finish();
    bool Failed() const { return !_message.empty(); }
    // "field 'skins[1]': expected a string or null, got a number".
    std::string Error() const { return _where.empty() ? _message : _where + ": " + _message; }
    // The two halves: which member ("field 'skins[1]'", empty for a problem of the whole object) and what.
    const std::string& ErrorWhere() const { return _where; }
    const std::string& ErrorMessage() const { return _message; }
    // The error after a context: "object 'A', field 'x': ..." or "object 'A': unknown field ...".
    std::string ErrorIn(std::string_view context) const;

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
    bool Checks() const override { return true; }
    void Invalid(std::string_view name, std::string_view expected) override;
    bool Given(std::string_view name) const override;

private:
    struct Element {
        const Json* value;
        std::string path;  // "skins[1]"
    };

    // The JSON value for this field: the member (nullptr when absent) or the list element being read.
    const Json* Find(std::string_view name);
    std::string Where(std::string_view name) const;
    void Fail(const std::string& where, std::string_view expected, std::string_view got);
    void FailWith(const std::string& where, std::string_view message);
    // Reads an array of exactly n floats into out; reports with `expected` on failure.
    bool ReadFloats(const Json& value, std::size_t n, float* out, const std::string& where,
                    std::string_view expected);
    // Keeps the first number read that is not finite when the options refuse those. It is reported by
    // Finish, so that a type's own refusal of the value (Invalid), with its own words, comes first.
    void NoteNonFinite(double value, const std::string& where, std::string message);

    const Json& _object;
    Options _options;
    std::vector<std::string> _visited;  // member names the visit asked for, in order
    std::vector<Element> _elements;     // list elements being read, innermost last
    std::string _where;
    std::string _message;
    std::string _nonFiniteWhere;
    std::string _nonFiniteMessage;
};

}  // namespace engine::json
