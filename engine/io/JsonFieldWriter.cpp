/*
 * Builds a JSON object from a type's fields: each overload converts its value and hands it to Put,
 * which chooses between the object and the list being filled. Problems do not stop the visit; the
 * first is kept for Error and a substitute value is written.
 */
#include "engine/io/JsonFieldWriter.h"

namespace engine::json {

JsonFieldWriter::JsonFieldWriter(Json& object) : _object(object) {
    // Anything but an object is replaced by an empty one; an existing object keeps its members,
    // and a field of the same name overwrites.
    if (!_object.is_object()) _object = Json::object();
}

void JsonFieldWriter::Put(std::string_view name, Json value) {
    if (!_lists.empty())
        _lists.back()->push_back(std::move(value));
    else
        _object[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Report(std::string_view name, const std::string& problem) {
    if (!_error.empty()) return;
    // Within lists the outermost name is used, without an index: a problem anywhere inside
    // "targets" reads "field 'targets[]' ...".
    const std::string field = _listNames.empty() ? std::string(name) : std::string(_listNames.front()) + "[]";
    _error = "field '" + field + "' " + problem;
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(std::string_view name, std::int32_t& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    Put(name, FloatToJson(value));
}
void JsonFieldWriter::Field(std::string_view name, double& value) {
    Put(name, DoubleToJson(value));
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    // The string is stored unchanged; the replacement happens when json::Dump turns the object
    // into text.
    if (!IsValidUtf8(value)) Report(name, "is not valid UTF-8; the bad bytes are written as U+FFFD");
    Put(name, value);
}

void JsonFieldWriter::Field(std::string_view name, Vector2& v) {
    Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y)}));
}
void JsonFieldWriter::Field(std::string_view name, Vector3& v) {
    Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}));
}
void JsonFieldWriter::Field(std::string_view name, Vector4& v) {
    Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)}));
}
void JsonFieldWriter::Field(std::string_view name, Quaternion& q) {
    const Vector3 e = Quat::ToEuler(q);
    Put(name, Json::array({FloatToJson(e.x), FloatToJson(e.y), FloatToJson(e.z)}));
}
void JsonFieldWriter::Field(std::string_view name, Color& c) {
    Put(name, Json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)}));
}

void JsonFieldWriter::Enum(std::string_view name, std::int32_t& value, std::span<const EnumEntry> names) {
    for (const EnumEntry& e : names)
        if (e.value == value) return Put(name, std::string(e.name));
    Put(name, value);
}

void JsonFieldWriter::Reference(std::string_view name, RefSlot& ref) {
    Report(name,
           "is a reference (" + ref.TypeName() + "), which has no JSON form; plain records hold values only");
    // The null keeps a list's later elements at their own indexes.
    Put(name, nullptr);
}

void JsonFieldWriter::List(std::string_view name, ListSlot& list) {
    Json array = Json::array();
    _lists.push_back(&array);
    _listNames.push_back(name);
    for (std::size_t i = 0; i < list.Size(); ++i)
        list.VisitElement(i, *this);
    // Both stacks must be popped before Put, so that the finished array goes to the enclosing list
    // or the object and not into itself.
    _listNames.pop_back();
    _lists.pop_back();
    Put(name, std::move(array));
}

}  // namespace engine::json
