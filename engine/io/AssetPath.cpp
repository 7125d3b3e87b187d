/*
 * Turns an asset name into a file under a given folder and reads its text, refusing a name or link
 * that leads elsewhere. ReadText calls Resolve, which runs CheckName before it touches the disk,
 * then tries one candidate per suffix and compares real locations through IsWithin. The two checks
 * complement each other: CheckName works on the text alone, while symbolic links show only after
 * canonical(). Failures travel back as a Status whose code tells a malformed name from a missing
 * file. No state is kept between calls.
 */
#include "engine/io/AssetPath.h"

#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::error_code Invalid() {
    return std::make_error_code(std::errc::invalid_argument);
}

// True when `inner` is `outer` or below it; both are canonical paths.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Compares whole path components, not characters: "/game/assets2/a" is outside "/game/assets"
    // because "assets2" differs from "assets", although the strings share a prefix. An inner path
    // that runs out of components first is a parent of outer, so it is outside too.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

Status AssetPath::CheckName(std::string_view name) {
    const std::string quoted = "'" + std::string(name) + "'";
    if (name.empty()) return Status::Failure("an empty name is not a valid asset name", Invalid());
    if (name.find('\0') != std::string_view::npos)
        return Status::Failure("the asset name " + quoted + " contains a NUL character", Invalid());
    if (name.find('\\') != std::string_view::npos)
        return Status::Failure("the asset name " + quoted + " contains a backslash (use '/' between folders)",
                               Invalid());
    if (name.front() == '/')
        return Status::Failure(
            "the asset name " + quoted + " is an absolute path (names are relative to their folder)",
            Invalid());
    std::size_t start = 0;
    // The bound is <= so that a trailing slash gives one last, empty segment. "Sound/" has size 6:
    // after "Sound" start is 6, the substring there is empty and the name fails. For "Sound/jump",
    // size 10, start goes 0, 6, 11 and the loop ends.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, slash - start);
        if (segment.empty())
            return Status::Failure(
                "the asset name " + quoted + " has an empty segment ('//' or a '/' at the end)", Invalid());
        if (segment == "." || segment == "..")
            return Status::Failure("the asset name " + quoted + " contains a '" + std::string(segment) +
                                       "' segment (names cannot leave their folder)",
                                   Invalid());
        start = slash + 1;
    }
    return Status::Success();
}

Result<std::filesystem::path> AssetPath::Resolve(const std::filesystem::path& folder, std::string_view name,
                                                 std::initializer_list<std::string_view> suffixes) {
    // Has to come before any joining: path's operator/ drops the left side when the right side is
    // absolute, so a name like "/etc/x" would replace the folder altogether.
    if (Status check = CheckName(name); !check) return check;
    std::error_code ec;
    // The folder may itself be reached through a link, so its real location is what candidates are
    // measured against. Comparing them with the folder as given would refuse files that are really
    // inside it.
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec)
        return Status::Failure("the folder '" + folder.string() + "' cannot be opened: " + ec.message(),
                               std::make_error_code(std::errc::no_such_file_or_directory));

    static constexpr std::string_view NoSuffix[] = {""};
    // An empty suffix list would leave the loop below with nothing to try, so a one-entry array
    // takes its place.
    const std::string_view* begin = suffixes.size() ? suffixes.begin() : std::begin(NoSuffix);
    const std::string_view* end = suffixes.size() ? suffixes.end() : std::end(NoSuffix);
    std::string tried;
    for (const std::string_view* s = begin; s != end; ++s) {
        const std::filesystem::path candidate = folder / (std::string(name) + std::string(*s));
        const auto status = std::filesystem::status(candidate, ec);  // follows symbolic links
        // A link whose target is gone and a path that cannot be examined both count as absent
        // here, so the search goes on with the next suffix. For name "a" and suffixes ".png" and
        // ".jpg", tried ends as "a.png, a.jpg".
        if (ec || !std::filesystem::exists(status)) {
            if (!tried.empty()) tried += ", ";
            tried += std::string(name) + std::string(*s);
            continue;
        }
        // From here on the candidate exists, and it decides the result: if it fails one of the
        // checks below, the call fails and later suffixes are not tried.
        const std::filesystem::path real = std::filesystem::canonical(candidate, ec);
        if (ec)
            return Status::Failure("'" + candidate.string() + "' cannot be opened: " + ec.message(),
                                   std::make_error_code(std::errc::io_error));
        if (!IsWithin(real, root))
            return Status::Failure("'" + candidate.string() + "' leads outside '" + folder.string() +
                                       "' through a symbolic link, which is refused",
                                   std::make_error_code(std::errc::permission_denied));
        if (!std::filesystem::is_regular_file(status))
            return Status::Failure("'" + candidate.string() + "' is not a file",
                                   std::make_error_code(std::errc::is_a_directory));
        return candidate;
    }
    return Status::Failure(
        "'" + std::string(name) + "' is not in '" + folder.string() + "' (looked for " + tried + ")",
        std::make_error_code(std::errc::no_such_file_or_directory));
}

Result<AssetPath::Text> AssetPath::ReadText(const std::filesystem::path& folder, std::string_view name,
                                            std::string_view suffix, std::string_view kind) {
    Result<std::filesystem::path> path = Resolve(folder, name, {suffix});
    if (!path)
        return Status::Failure(std::string(kind) + " '" + std::string(name) + "': " + path.Error(),
                               path.GetStatus().Code());
    // Called without a limit, so AssetFileLimit applies.
    Result<std::string> text = ReadFile(path.Value());
    if (!text)
        return Status::Failure(std::string(kind) + " file '" + path.Value().string() + "': " + text.Error(),
                               text.GetStatus().Code());
    return Text{std::move(path.Value()), std::move(text.Value())};
}

}  // namespace engine
