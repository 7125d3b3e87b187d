// Internal to engine/io: prefabs in scene files. A prefab is a file `<assets>/prefabs/<Name>.prefab.json`
// holding one object tree, {"object": {...}}, of the same shape as a scene file's objects (it may use other
// prefabs). A scene file places it with an object entry {"prefab": "Name", ...}; see SceneFile.h for the
// keys. Reference paths inside a prefab are written from its own root ("Figure/Hip"); an instance maps them
// to where the instance stands ("Level/DoctorStation/Patient/Hip"), and they may not leave the prefab.
// This file reads prefab files once per build and keeps the chain of prefabs being placed, to refuse a
// prefab that contains itself.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Status.h"
#include "engine/io/JsonValues.h"

namespace engine {

// Where one prefab instance stands: its root's name in the prefab file, the instance's path in the scene.
struct PrefabScope {
    std::string prefab;        // "Figure"
    std::string rootName;      // the root object's name in the file
    std::string instancePath;  // "Level/Patient"
};

class PrefabFiles {
public:
    static constexpr std::string_view FolderName = "prefabs";
    static constexpr std::string_view Extension = ".prefab.json";

    // Prefabs from `<assetsPath>/prefabs`.
    explicit PrefabFiles(std::filesystem::path assetsPath);

    // The root object entry of prefab `name`, read and checked at its first use in this build.
    Result<const json::Json*> Open(std::string_view name);
    // Marks `name` as being placed; fails when it already is (a prefab inside itself) with the chain.
    Status Enter(std::string_view name);
    void Leave();

    // A reference path written inside the prefab of `scope`, as a path of the scene.
    static Result<std::string> MapPath(const PrefabScope& scope, std::string_view path);

private:
    std::filesystem::path _folder;
    std::map<std::string, json::Json, std::less<>> _files;
    std::vector<std::string> _chain;
};

}  // namespace engine
