// Asset names ("GameSetting", "Sound/jump", "Gameplay") turned into files under a folder of the assets, in a
// way that can never reach outside that folder. Resources and scene files both go through here.
// Depends on Status.h and, for reading, AtomicFile.h's ReadFile.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

class AssetPath {
public:
    // A name is one or more segments joined by '/'; no segment is empty, "." or "..", and the name holds no
    // backslash or NUL (so it is never absolute). Fails with a message that says what is wrong.
    static Status CheckName(std::string_view name);

    // The first existing file `folder/<name><suffix>`, trying the suffixes in order (none: the name as is).
    // Refuses bad names, and files that lie outside `folder` once symbolic links are followed. NotFound()
    // when none of the candidates exists. The path is returned as joined (not resolved), for messages.
    static Result<std::filesystem::path> Resolve(const std::filesystem::path& folder, std::string_view name,
                                                 std::initializer_list<std::string_view> suffixes);

    struct Text {
        std::filesystem::path path;  // as joined, for messages
        std::string text;
    };
    // The text of `folder/<name><suffix>`, resolved as above. A failure names the asset ("<kind> '<name>':
    // ...") or, once found, its file ("<kind> file '<path>': ..."), and keeps the error's code.
    static Result<Text> ReadText(const std::filesystem::path& folder, std::string_view name,
                                 std::string_view suffix, std::string_view kind);
};

}  // namespace engine
