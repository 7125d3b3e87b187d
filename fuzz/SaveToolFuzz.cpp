// The save-file tool (`jobrunner save show FILE`, `jobrunner save write FILE < record`) on arbitrary bytes.
// The first input byte chooses: even, the rest is a save file to show; odd, the rest is a record on standard
// input to write. A refusal leaves a message and no file behind; a written file shows again as the record
// in the game's layout, and a shown record is one the game reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/core/Log.h"
#include "engine/io/JsonUtility.h"
#include "game/data/SaveTool.h"
#include "game/data/UserData.h"

namespace fs = std::filesystem;

namespace {

int Run(std::initializer_list<std::string> words, const std::string& input, std::string& out,
        std::string& err) {
    std::istringstream in(input);
    std::ostringstream o, e;
    // Every command names its file, so the data folder's own save is never read.
    const int code = Pelorin::RunSaveCommand(words, fs::path("/nonexistent-jobrunner-fuzz"), in, o, e);
    out = o.str();
    err = e.str();
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const fs::path folder = (engine::Log::SetEcho(false), fuzz::ScratchFolder("save-tool"));
    fs::create_directories(folder);
    const fs::path file = folder / "save.dat";
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string out, err;
    if (data[0] & 1) {
        const int code = Run({"save", "write", file.string()}, rest, out, err);
        fuzz::Check(code == 0 || code == 1);
        fuzz::Check(code == 0 ? err.empty() : !err.empty() && !fs::exists(file));
        if (code == 0) {
            Pelorin::UserData written;
            fuzz::Check(static_cast<bool>(engine::JsonUtility::FromJson(rest, written)));
            fuzz::Check(Run({"save", "show", file.string()}, {}, out, err) == 0);
            fuzz::Check(out == engine::JsonUtility::ToJson(written) + "\n");
        }
    } else {
        fuzz::WriteAll(file, rest);
        const int code = Run({"save", "show", file.string()}, {}, out, err);
        fuzz::Check(code == 0 ? !out.empty() && err.empty() : code == 1 && out.empty() && !err.empty());
        if (code == 0) {
            Pelorin::UserData shown;
            fuzz::Check(static_cast<bool>(
                engine::JsonUtility::FromJson(std::string_view(out).substr(0, out.size() - 1), shown,
                                              engine::JsonUtility::UnknownKeys::Ignore)));
        }
        fuzz::Check(fuzz::ReadAll(file) == rest);
    }
    fs::remove_all(folder);
    return 0;
}
