// Assets loaded by name from `<assetsPath>/resources` of the current World: "GameSetting" is
// resources/GameSetting.json, "Sound/jump" is resources/Sound/jump.<ext>. Names never reach outside that
// folder (see AssetPath). Nothing here logs: each call returns what went wrong, and the caller decides.
// Depends on engine/core (World settings) and JsonUtility.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Status.h"
#include "engine/io/AssetPath.h"
#include "engine/io/JsonUtility.h"

namespace engine {

class Resources {
public:
    static constexpr std::string_view FolderName = "resources";

    // `<assetsPath>/resources` of the current World.
    static std::filesystem::path Folder();

    // The file of a resource: the first of `name` + extension that exists, extensions tried in order
    // (e.g. {".wav", ".ogg"}). NotFound() when there is none.
    static Result<std::filesystem::path> Resolve(std::string_view name,
                                                 std::initializer_list<std::string_view> extensions);

    // The bytes of a text resource (".json" then ".txt" unless told otherwise).
    static Result<std::string> LoadText(std::string_view name,
                                        std::initializer_list<std::string_view> extensions = {".json",
                                                                                              ".txt"});

    // Reads the JSON resource `name`.json into a plain record with JsonUtility::FromJson; a member the record
    // does not have is an error, so a misspelt one is caught. On failure the record is left as it was and
    // the message names the resource.
    template <class T>
    static Status LoadJson(std::string_view name, T& record) {
        Result<std::string> text = LoadText(name, {".json"});
        if (!text) return text.GetStatus();
        Status read = JsonUtility::FromJson(text.Value(), record);
        if (!read)
            return Status::Failure("resource '" + std::string(name) + "': " + read.Error(), read.Code());
        return read;
    }
};

}  // namespace engine
