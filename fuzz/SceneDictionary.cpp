// Prints the libFuzzer dictionary of the scene and prefab targets: every registered component type, the
// names of its fields and of its enums' values, the shipped prefabs, sprites and resources, and the keys
// of the file format. Made from the registry at run time, so that a new component kind is fuzzed with its
// fields from the start. Usage: scene-dictionary ASSETS_DIR > scene-file.dict
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldVisitor.h"
#include "game/GameComponents.h"

namespace {

// Collects field names only: apart from lists, which it resizes, the values handed in by reference
// are neither read nor changed. The set belongs to the caller and is shared by every component
// visited, so a name used by several types is kept once and the output comes out sorted.
class Names final : public engine::FieldVisitor {
public:
    std::set<std::string>& out;
    explicit Names(std::set<std::string>& o) : out(o) {}
    void Add(std::string_view name) {
        // An empty name would otherwise become a dictionary entry holding nothing but a pair of
        // quotes.
        if (!name.empty()) out.emplace(name);
    }
    void Field(std::string_view n, bool&) override { Add(n); }
    void Field(std::string_view n, std::int32_t&) override { Add(n); }
    void Field(std::string_view n, float&) override { Add(n); }
    void Field(std::string_view n, double&) override { Add(n); }
    void Field(std::string_view n, std::string&) override { Add(n); }
    void Field(std::string_view n, engine::Vector2&) override { Add(n); }
    void Field(std::string_view n, engine::Vector3&) override { Add(n); }
    void Field(std::string_view n, engine::Vector4&) override { Add(n); }
    void Field(std::string_view n, engine::Quaternion&) override { Add(n); }
    void Field(std::string_view n, engine::Color&) override { Add(n); }
    void Enum(std::string_view n, std::int32_t&, std::span<const engine::EnumEntry> names) override {
        Add(n);
        for (const engine::EnumEntry& e : names)
            Add(e.name);
    }
    void Reference(std::string_view n, engine::RefSlot&) override { Add(n); }
    void List(std::string_view n, engine::ListSlot& list) override {
        Add(n);
        // A list on a new component may be empty and would then show nothing of its elements. With
        // one element made, visiting it with this same visitor adds the names inside it too, and
        // lists within lists go the same way.
        list.Resize(1);
        list.VisitElement(0, *this);
    }
};

// A dictionary entry: the text in quotes, with quotes and backslashes escaped.
void Print(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        // The words of the scene format arrive here already in JSON quotes, so "layer" with its
        // quotes is printed as "\"layer\"". Bytes other than quotes and backslashes pass through
        // unchanged.
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    std::printf("\"%s\"\n", escaped.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: scene-dictionary ASSETS_DIR\n", stderr);
        return 2;
    }
    // Has to come before the registry is read below, since the type names and factories are taken
    // from it.
    Pelorin::RegisterGameComponents();
    std::set<std::string> words;
    const std::string names = engine::ComponentRegistry::RegisteredNames();
    for (std::size_t at = 0; at < names.size();) {
        // The names are one string joined by ", ". For "A, BC" the first pass takes "A" and moves
        // to 3; the second finds no comma, so min turns npos into the length 5, takes "BC" and
        // moves to 7, which ends the loop.
        const std::size_t comma = std::min(names.find(", ", at), names.size());
        const std::string type = names.substr(at, comma - at);
        at = comma + 2;
        Print("\"" + type + "\"");
        const engine::ComponentType* t = engine::ComponentRegistry::Find(type);
        // A type that cannot be created has had its name printed already; only its fields are left
        // out.
        if (!t || !t->create) continue;
        std::unique_ptr<engine::Component> component = t->create();
        Names visitor(words);
        component->VisitFields(visitor);
    }
    // These go into the same set as the field names, so a key that is also a field, such as
    // "name", is printed once.
    for (const char* key :
         {"objects", "name", "active", "layer", "transform", "position", "rotation", "scale", "components",
          "type", "enabled", "fields", "children", "prefab", "overrides", "path", "object"})
        words.emplace(key);
    for (const std::string& w : words)
        Print("\"" + w + "\"");
    namespace fs = std::filesystem;
    const fs::path assets = argv[1];
    for (const char* folder : {"prefabs", "sprites", "resources", "resources/Sound"}) {
        // With the error code a folder that cannot be opened gives an empty range instead of an
        // exception, and the other folders are still listed.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(assets / folder, ec)) {
            if (!entry.is_regular_file()) continue;
            std::string stem = entry.path().filename().string();
            // Cuts at the first dot, not the last, so that a double extension goes as a whole:
            // "a.b.json" gives "a". A name without a dot stays whole.
            stem = stem.substr(0, stem.find('.'));
            Print("\"" + (std::string_view(folder) == "resources/Sound" ? "Sound/" + stem : stem) + "\"");
        }
    }
    // Printed without added JSON quotes, unlike the words above: these are literals and opening
    // fragments of objects. 1e309 is beyond the range of a double.
    for (const char* token : {"true", "false", "null", "[0, 0, 0]", "[1, 1, 1]",
                              "{\"type\": ", "{\"name\": \"A\", \"components\": [", "\"fields\": {", "1e309",
                              "-1", "#FFFFFFFF", "NaN", "0.5"})
        Print(token);
    return 0;
}
