/*
 * Fills a type's fields from a JSON object as the type's visit calls back with one name and one
 * target per field. Find turns the name into a JSON value, the typed overloads check and convert
 * it, and a mismatch goes through Fail or FailWith. A non-empty _message is the failure flag: once
 * it is set, Find returns nullptr, so the remaining calls of the visit leave their targets alone.
 * While List is running, the innermost entry of _elements stands in for the named member. Finish
 * has to follow the visit, because non-finite numbers and unknown members are reported there.
 */
#include "engine/io/JsonFieldReader.h"

#include <algorithm>
#include <cmath>

namespace engine::json {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& s, Color& out) {
    // With the length fixed at 7 or 9, the loop takes whole digit pairs and channels[i / 2] stays
    // within the four slots. "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, and alpha
    // keeps its initial 1. `out` is written after the last pair has parsed, so a bad digit leaves
    // the colour unchanged.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

std::string EnumValueList(std::span<const EnumEntry> names) {
    std::string out;
    for (const EnumEntry& e : names) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Json& object, Options options) : _object(object), _options(options) {
    // The reader starts out failed, with _where empty because no member is to blame. A visit may
    // still run over it; Find then returns nullptr before it looks into _object.
    if (!_object.is_object()) _message = "expected an object, got " + std::string(Describe(_object));
}

std::string JsonFieldReader::ErrorIn(std::string_view context) const {
    if (_where.empty()) return std::string(context) + ": " + _message;
    return std::string(context) + ", " + _where + ": " + _message;
}

// Inside a list the name is ignored, since the element itself is the value, and nothing is added
// to _visited. Outside one the name is recorded before the lookup, so a member that is absent from
// the text still counts as known and shows up in the hint Finish builds. The pointer returned
// refers into _object, which must outlive the reader.
const Json* JsonFieldReader::Find(std::string_view name) {
    if (Failed()) return nullptr;
    if (!_elements.empty()) return _elements.back().value;
    _visited.emplace_back(name);
    const auto it = _object.find(name);
    return it == _object.end() ? nullptr : &*it;
}

std::string JsonFieldReader::Where(std::string_view name) const {
    return _elements.empty() ? std::string(name) : _elements.back().path;
}

void JsonFieldReader::Fail(const std::string& where, std::string_view expected, std::string_view got) {
    FailWith(where, "expected " + std::string(expected) + ", got " + std::string(got));
}

void JsonFieldReader::FailWith(const std::string& where, std::string_view message) {
    // The first failure wins; a later one must not replace the place and message already stored.
    if (Failed()) return;
    _where = std::string(_options.noun) + " '" + where + "'";
    _message = std::string(message);
}

bool JsonFieldReader::Finish() {
    // This runs before the unknown-member check, so a non-finite number is reported ahead of a
    // misspelt name. If the visit already failed, for instance through Invalid, the noted number
    // is dropped.
    if (!Failed() && !_nonFiniteMessage.empty()) FailWith(_nonFiniteWhere, _nonFiniteMessage);
    if (Failed() || !_options.rejectUnknownMembers) return !Failed();
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(_visited.begin(), _visited.end(), key) != _visited.end()) continue;
        if (std::find(_options.otherMembers.begin(), _options.otherMembers.end(), key) !=
            _options.otherMembers.end())
            continue;
        // The hint lists the names the visit asked for, in that order, then the ones the caller
        // reads itself.
        std::vector<std::string> known = _visited;
        for (std::string_view other : _options.otherMembers)
            known.emplace_back(other);
        const std::string noun(_options.noun);
        std::string hint;
        if (known.empty())
            hint = _options.owner.empty() ? "there are none"
                                          : std::string(_options.owner) + " has no " + noun + "s";
        else
            hint = noun + "s" + (_options.owner.empty() ? "" : " of " + std::string(_options.owner)) + ": " +
                   Join(known);
        // _where stays empty because the message names the member already. With noun "field",
        // owner "Test.Mover" and fields speed and size, a member "sped" gives: unknown field
        // 'sped' (fields of Test.Mover: speed, size).
        _message = "unknown " + noun + " '" + key + "' (" + hint + ")";
        return false;
    }
    return true;
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_boolean())
        value = j->get<bool>();
    else
        Fail(Where(name), "true or false", Describe(*j));
}

void JsonFieldReader::Field(std::string_view name, std::int32_t& value) {
    const Json* j = Find(name);
    if (!j) return;
    if (ReadInt32(*j, value)) return;
    // A number that gets here has a fraction or lies outside 32 bits, such as 3.5 or 2147483648,
    // so the message shows the number itself instead of just its kind.
    if (j->is_number())
        Fail(Where(name), "a 32-bit integer", j->dump());
    else
        Fail(Where(name), "an integer", Describe(*j));
}

void JsonFieldReader::NoteNonFinite(double value, const std::string& where, std::string message) {
    if (!_options.finiteNumbers || std::isfinite(value) || !_nonFiniteMessage.empty()) return;
    _nonFiniteWhere = where;
    _nonFiniteMessage = std::move(message);
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    const Json* j = Find(name);
    if (!j) return;
    // Success includes the strings "NaN", "Infinity" and "-Infinity". The value is stored even
    // when the options refuse it, which lets the type's own check see it during the visit.
    if (ReadFloat(*j, value)) {
        NoteNonFinite(value, Where(name), "expected a finite number, got " + j->dump());
        return;
    }
    if (j->is_number())
        Fail(Where(name), "a number within float range", j->dump());
    else
        Fail(Where(name), "a number", Describe(*j));
}

void JsonFieldReader::Field(std::string_view name, double& value) {
    const Json* j = Find(name);
    if (!j) return;
    if (ReadDouble(*j, value))
        NoteNonFinite(value, Where(name), "expected a finite number, got " + j->dump());
    else
        Fail(Where(name), "a number", Describe(*j));
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_string())
        value = j->get_ref<const std::string&>();
    else if (j->is_null())
        value.clear();
    else
        Fail(Where(name), "a string or null", Describe(*j));
}

// `out` may be partly filled when this returns false, so callers pass a local array and build
// their value on true. A non-finite entry still returns true and is just noted for Finish.
bool JsonFieldReader::ReadFloats(const Json& value, std::size_t n, float* out, const std::string& where,
                                 std::string_view expected) {
    if (!value.is_array()) {
        Fail(where, expected, Describe(value));
        return false;
    }
    if (value.size() != n) {
        Fail(where, expected, "an array of " + std::to_string(value.size()));
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!ReadFloat(value[i], out[i])) {
            Fail(where, expected, std::string(Describe(value[i])) + " at [" + std::to_string(i) + "]");
            return false;
        }
        NoteNonFinite(out[i], where,
                      "expected " + std::string(expected) + ", got " + value[i].dump() +
                          ", not a finite number, at [" + std::to_string(i) + "]");
    }
    return true;
}

void JsonFieldReader::Field(std::string_view name, Vector2& value) {
    const Json* j = Find(name);
    float f[2];
    if (j && ReadFloats(*j, 2, f, Where(name), "an array of 2 numbers")) value = Vector2(f[0], f[1]);
}

void JsonFieldReader::Field(std::string_view name, Vector3& value) {
    const Json* j = Find(name);
    float f[3];
    if (j && ReadFloats(*j, 3, f, Where(name), "an array of 3 numbers")) value = Vector3(f[0], f[1], f[2]);
}

void JsonFieldReader::Field(std::string_view name, Vector4& value) {
    const Json* j = Find(name);
    float f[4];
    if (j && ReadFloats(*j, 4, f, Where(name), "an array of 4 numbers"))
        value = Vector4(f[0], f[1], f[2], f[3]);
}

void JsonFieldReader::Field(std::string_view name, Quaternion& value) {
    const Json* j = Find(name);
    float f[3];
    // The three angles are turned back into a rotation by Quat::Euler, in x, y, z order as
    // JsonFieldWriter stores them.
    if (j && ReadFloats(*j, 3, f, Where(name), "an array of 3 Euler angles in degrees"))
        value = Quat::Euler(Vector3(f[0], f[1], f[2]));
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
    const Json* j = Find(name);
    if (!j) return;
    constexpr std::string_view expected = "a colour as [r,g,b], [r,g,b,a], \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (j->is_string()) {
        if (!ParseHexColor(j->get_ref<const std::string&>(), value))
            Fail(Where(name), expected, "the string \"" + j->get_ref<const std::string&>() + "\"");
        return;
    }
    float f[4] = {0, 0, 0, 1};
    // Three entries leave f[3] at 1, an opaque colour. Anything else, including a value that is no
    // array, asks for 4, so ReadFloats produces the error: [1,0] reports "an array of 2".
    const std::size_t n = j->is_array() && j->size() == 3 ? 3 : 4;
    if (ReadFloats(*j, n, f, Where(name), expected)) value = Color(f[0], f[1], f[2], f[3]);
}

void JsonFieldReader::Enum(std::string_view name, std::int32_t& value, std::span<const EnumEntry> names) {
    const Json* j = Find(name);
    if (!j) return;
    // A string is matched against the names exactly, case included. With an empty name table it
    // falls through to the integer path and is refused there. Integers are not checked against the
    // table, so a value without a name is accepted.
    if (j->is_string() && !names.empty()) {
        const auto& s = j->get_ref<const std::string&>();
        for (const EnumEntry& e : names)
            if (e.name == s) {
                value = e.value;
                return;
            }
        FailWith(Where(name), "unknown value '" + s + "' (values: " + EnumValueList(names) + ")");
        return;
    }
    if (ReadInt32(*j, value)) return;
    Fail(Where(name), names.empty() ? "an integer" : "one of " + EnumValueList(names) + " or an integer",
         Describe(*j));
}

void JsonFieldReader::Reference(std::string_view name, RefSlot& ref) {
    if (!_options.references) {
        // A record type problem, so it is reported whether or not the text has the member.
        FailWith(Where(name), "references (" + ref.TypeName() + ") are not supported in plain records");
        return;
    }
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        ref.Clear();
        return;
    }
    if (!j->is_string()) {
        Fail(Where(name), "a reference path (string) or null", Describe(*j));
        return;
    }
    // The resolver fills `ref` itself; its error text becomes the message, and FailWith adds which
    // member it was.
    if (Status resolved = _options.references->Resolve(j->get_ref<const std::string&>(), ref); !resolved)
        FailWith(Where(name), resolved.Error());
}

void JsonFieldReader::Invalid(std::string_view name, std::string_view expected) {
    // Needed because the whole-object branch below writes _where and _message directly, without
    // the first-failure check in FailWith.
    if (Failed()) return;
    if (!name.empty()) {
        FailWith(Where(name), "expected " + std::string(expected));
        return;
    }
    // A problem of the whole object (a component missing beside this one), not of one member.
    _where.clear();
    _message = "expected " + std::string(expected);
}

bool JsonFieldReader::Given(std::string_view name) const {
    // A list element exists by the time it is visited, so it counts as given. A member set to null
    // does too. Asking here does not add the name to _visited.
    return !_elements.empty() || _object.contains(name);
}

void JsonFieldReader::List(std::string_view name, ListSlot& list) {
    const Json* j = Find(name);
    if (!j) return;
    // Taken before any push, so it is the path of the list itself. For a list inside a list it is
    // already "grid[1]", and its first element becomes "grid[1][0]".
    const std::string where = Where(name);
    if (j->is_null()) {
        list.Resize(0);
        return;
    }
    if (!j->is_array()) {
        Fail(where, "an array or null", Describe(*j));
        return;
    }
    // The list gets its final size before any element is read. A failure ends the loop early and
    // leaves the later elements as Resize made them.
    list.Resize(j->size());
    for (std::size_t i = 0; i < j->size() && !Failed(); ++i) {
        // VisitElement calls back into this reader, and Find answers with this entry until it is
        // popped.
        _elements.push_back({&(*j)[i], where + "[" + std::to_string(i) + "]"});
        list.VisitElement(i, *this);
        _elements.pop_back();
    }
}

}  // namespace engine::json
