/*
 * Joins parsing, visiting and dumping for the type-erased calls behind the ToJson and FromJson
 * templates.
 */
#include "engine/io/JsonUtility.h"

#include "engine/core/Log.h"
#include "engine/io/JsonFieldReader.h"
#include "engine/io/JsonFieldWriter.h"
#include "engine/io/JsonValues.h"

namespace engine {

std::string JsonUtility::Write(void* record, VisitFn visit, bool prettyPrint) {
    json::Json object = json::Json::object();
    json::JsonFieldWriter writer(object);
    visit(record, writer);
    // A problem is logged and the text is still returned.
    if (!writer.Error().empty()) Log::Error("[io] JsonUtility::ToJson: ", writer.Error());
    return json::Dump(object, prettyPrint ? 4 : -1);
}

Status JsonUtility::Read(std::string_view text, void* record, VisitFn visit, UnknownKeys unknown) {
    Result<json::Json> parsed = json::Parse(text);
    if (!parsed) return parsed.GetStatus();
    const json::Json& object = parsed.Value();
    if (!object.is_object())
        return Status::Failure("expected a JSON object, got " + std::string(json::Describe(object)),
                               std::make_error_code(std::errc::invalid_argument));
    // References stay unset, so a reference field fails the read; finiteNumbers stays false, so
    // "NaN" is accepted.
    json::JsonFieldReader::Options options;
    options.rejectUnknownMembers = unknown == UnknownKeys::Reject;
    json::JsonFieldReader reader(object, options);
    visit(record, reader);
    // The record may be partly filled on failure, which is why FromJson passes a copy.
    if (!reader.Finish())
        return Status::Failure(reader.Error(), std::make_error_code(std::errc::invalid_argument));
    return Status::Success();
}

}  // namespace engine
