// Scene files of arbitrary text, with every registered component kind (the game's, UI, rendering, physics,
// tracks, cameras, animators, sound and services) and the shipped prefabs: see FuzzScene.h for what must
// hold. The dictionary (dict/scene-file.dict) holds the type and field names, so that mutations reach the
// fields of every kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RunSceneText(std::string(reinterpret_cast<const char*>(data), size), JOBRUNNER_ASSETS_DIR);
    return 0;
}
