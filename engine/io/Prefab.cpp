/*
 * Reads, checks and caches prefab files, and keeps a stack of the prefabs being placed. The scene
 * builder calls Enter, then Open, builds the tree, and calls Leave on success and failure alike;
 * MapPath turns references written inside a prefab into scene paths.
 */
#include "engine/io/Prefab.h"

#include "engine/io/AssetPath.h"

namespace engine {

PrefabFiles::PrefabFiles(std::filesystem::path assetsPath) : _folder(std::move(assetsPath) / FolderName) {}

Result<const json::Json*> PrefabFiles::Open(std::string_view name) {
    // The "object" member is sure to exist, since only checked files reach the cache.
    if (const auto it = _files.find(name); it != _files.end()) return &it->second["object"];
    Result<AssetPath::Text> file = AssetPath::ReadText(_folder, name, Extension, "prefab");
    if (!file) return file.GetStatus();
    Result<json::Json> parsed = json::Parse(file.Value().text);
    const std::string where = "prefab file '" + file.Value().path.string() + "'";
    if (!parsed) return Status::Failure(where + ": " + parsed.Error());
    json::Json& root = parsed.Value();
    if (!root.is_object() || root.size() != 1 || !root.contains("object") || !root["object"].is_object())
        return Status::Failure(where + ": expected {\"object\": {...}} at the top, one object tree");
    const json::Json& object = root["object"];
    if (const auto n = object.find("name"); n != object.end() && !n->is_string())
        return Status::Failure(where + ": the root object's \"name\" must be a string");
    // The root is moved away here, so the result is taken from the map. Map nodes stay put, which
    // keeps earlier pointers valid while more prefabs are opened.
    auto [it, added] = _files.emplace(std::string(name), std::move(root));
    return &it->second["object"];
}

Status PrefabFiles::Enter(std::string_view name) {
    for (const std::string& placing : _chain) {
        if (placing != name) continue;
        std::string chain;
        for (const std::string& p : _chain)
            chain += p + " -> ";
        // With A and B being placed, entering A reports "A -> B -> A". Nothing is pushed on
        // failure, so no Leave may follow.
        return Status::Failure("prefab '" + std::string(name) + "' contains itself (" + chain +
                               std::string(name) + ")");
    }
    _chain.emplace_back(name);
    return Status::Success();
}

void PrefabFiles::Leave() {
    _chain.pop_back();
}

Result<std::string> PrefabFiles::MapPath(const PrefabScope& scope, std::string_view path) {
    const std::string_view first = path.substr(0, path.find('/'));
    if (first != scope.rootName)
        return Status::Failure("reference path '" + std::string(path) + "' in prefab '" + scope.prefab +
                               "' leaves the prefab (paths inside it begin with its root '" + scope.rootName +
                               "')");
    // "Figure/Hip" with root "Figure" and instance "Level/Patient" gives "Level/Patient/Hip";
    // "Figure" alone gives "Level/Patient".
    return scope.instancePath + std::string(path.substr(first.size()));
}

}  // namespace engine
