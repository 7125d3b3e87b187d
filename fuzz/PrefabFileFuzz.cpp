// Prefab files of arbitrary text: the input is prefabs/Fuzz.prefab.json beside the shipped prefabs (which it
// may place), and a scene places it twice, once with its own name and place, so that the second instance
// comes from the file read once and its references map to where that instance stands. See FuzzScene.h for
// what must hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzScene.h"

namespace fs = std::filesystem;

namespace {

// The shipped assets, with a prefab folder of their prefabs (linked) that the input joins.
fs::path Assets() {
    const fs::path shipped = JOBRUNNER_ASSETS_DIR;
    const fs::path assets = fuzz::ScratchFolder("prefab-file");
    fs::remove_all(assets);
    fs::create_directories(assets / "prefabs");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "prefabs")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "prefabs"))
        fs::create_symlink(entry.path(), assets / "prefabs" / entry.path().filename());
    return assets;
}

constexpr const char* Scene = R"({"objects": [{"name": "Floor", "components": [{"type": "Physics.BoxCollider",
    "fields": {"size": [20, 1, 20]}}]}, {"prefab": "Fuzz"},
    {"prefab": "Fuzz", "name": "Second", "transform": {"position": [3, 1, 0]}}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path assets = Assets();
    const fs::path file = assets / "prefabs" / "Fuzz.prefab.json";
    fuzz::WriteAll(file, std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::RunSceneText(Scene, assets.string());
    return 0;
}
