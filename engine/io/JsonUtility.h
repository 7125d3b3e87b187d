// JSON text for plain records: any type with `void VisitFields(engine::FieldVisitor&)`, the same field list
// that components use. ToJson writes one compact object with the members in visit order (the save file's
// layout); FromJson reads one back. Value forms are those of scene files (see SceneFile.h): numbers,
// strings, arrays for vectors, Euler degrees for quaternions, [r,g,b,a] colours, enums by name, lists.
// Depends on engine/core's FieldVisitor; the JSON library stays inside engine/io.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Status.h"

namespace engine {

class JsonUtility {
public:
    // Floats come out in their shortest form (0.1f as 0.1); NaN and infinities as "NaN", "Infinity",
    // "-Infinity". A record with a reference field is a programming error: it is logged and written as null.
    template <class T>
    static std::string ToJson(T& record, bool prettyPrint = false) {
        return Write(&record, &Visit<T>, prettyPrint);
    }
    template <class T>
    static std::string ToJson(const T& record, bool prettyPrint = false) {
        T copy = record;  // VisitFields takes its fields by reference; reading a copy keeps `record` const
        return ToJson(copy, prettyPrint);
    }

    // What FromJson does with a member the record does not have. Reject catches a misspelt member in a
    // hand-written resource; Ignore suits files that a newer build may have written with more members (a
    // save file), where refusing the whole file would lose everything in it.
    enum class UnknownKeys { Reject, Ignore };

    // Reads `text` into `record`. Members missing from the text keep the record's values, null leaves a
    // string or list empty. Fails (and leaves `record` as it was) when the text is not a JSON object, a
    // member has the wrong type, or (unless told to ignore them) names no field; the message names the
    // member.
    template <class T>
    static Status FromJson(std::string_view text, T& record, UnknownKeys unknown = UnknownKeys::Reject) {
        T read = record;
        Status status = Read(text, &read, &Visit<T>, unknown);
        if (status) record = std::move(read);
        return status;
    }

    // The type-erased forms the templates use.
    using VisitFn = void (*)(void* record, FieldVisitor& visitor);
    static std::string Write(void* record, VisitFn visit, bool prettyPrint);
    static Status Read(std::string_view text, void* record, VisitFn visit, UnknownKeys unknown);

private:
    template <class T>
    static void Visit(void* record, FieldVisitor& visitor) {
        static_cast<T*>(record)->VisitFields(visitor);
    }
};

}  // namespace engine
