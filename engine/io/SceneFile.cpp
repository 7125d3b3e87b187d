#include "engine/io/SceneFile.h"

#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/io/AssetPath.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonFieldReader.h"
#include "engine/io/JsonValues.h"

namespace engine {

namespace {

using json::Json;
using json::JsonFieldReader;

// Deeper trees than this are refused rather than risking the stack in the build and in the World's walks.
constexpr int MaxDepth = 256;
constexpr int MaxLayer = 31;

// The shape of a file, read with the same reader as component fields; "key" in messages.
struct FileKeys {
    void VisitFields(FieldVisitor&) {}
};
constexpr std::string_view FileOtherKeys[] = {"objects"};

struct ObjectKeys {
    std::string name;
    bool active = true;
    std::int32_t layer = 0;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("active", active);
        v("layer", layer);
    }
};
constexpr std::string_view ObjectOtherKeys[] = {"transform", "components", "children"};

struct TransformKeys {
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};
    Vector3 scale{1.0f};
    void VisitFields(FieldVisitor& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

struct ComponentKeys {
    std::string type;
    bool enabled = true;
    void VisitFields(FieldVisitor& v) {
        v("type", type);
        v("enabled", enabled);
    }
};
constexpr std::string_view ComponentOtherKeys[] = {"fields"};

JsonFieldReader::Options ShapeOptions(std::span<const std::string_view> other = {}) {
    JsonFieldReader::Options o;
    o.rejectUnknownMembers = true;
    o.otherMembers = other;
    o.noun = "key";
    return o;
}

// Reads the keys of a part of the file into `keys`; a failure's message follows `context`.
template <class Keys>
Status ReadShape(const Json& value, Keys& keys, JsonFieldReader::Options options,
                 const std::string& context) {
    JsonFieldReader reader(value, options);
    keys.VisitFields(reader);
    if (reader.Finish()) return Status::Success();
    return Status::Failure(reader.ErrorIn(context));
}

class Builder final : public json::ReferenceResolver {
public:
    Builder(Scene& scene, std::string_view label) : _scene(scene), _label(label) {}

    Status Run(const Json& root) {
        if (Objects(root) && ApplyFields()) return Status::Success();
        return Status::Failure("scene file '" + _label + "': " + _error);
    }

    Status Resolve(std::string_view path, RefSlot& ref) override {
        const auto it = _byPath.find(std::string(path));
        if (it == _byPath.end())
            return Status::Failure("reference path '" + std::string(path) + "' names no object in the scene");
        if (ref.AssignFrom(*it->second)) return Status::Success();
        return Status::Failure("object '" + std::string(path) + "' has no component of type '" +
                               ref.TypeName() + "'");
    }

private:
    struct Pending {
        Component* component;
        const Json* fields;  // nullptr: none given
        std::string objectPath;
    };

    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    bool Objects(const Json& root) {
        if (!root.is_object())
            return Fail("expected an object {\"objects\": [...]} at the top, got " +
                        std::string(json::Describe(root)));
        FileKeys keys;
        if (Status read = ReadShape(root, keys, ShapeOptions(FileOtherKeys), "the top"); !read)
            return Fail(read.Error());
        const auto objects = root.find("objects");
        if (objects == root.end())
            return Fail("no \"objects\" at the top (an empty scene is {\"objects\": []})");
        return ObjectList(*objects, nullptr, {}, "\"objects\"", 0);
    }

    bool ObjectList(const Json& list, Transform* parent, const std::string& parentPath,
                    const std::string& where, int depth) {
        if (!list.is_array())
            return Fail(where + ": expected an array of objects, got " + std::string(json::Describe(list)));
        if (depth >= MaxDepth)
            return Fail(where + ": objects nest deeper than " + std::to_string(MaxDepth) + " levels");
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!Object(list[i], parent, parentPath, where + "[" + std::to_string(i) + "]", depth))
                return false;
        return true;
    }

    bool Object(const Json& entry, Transform* parent, const std::string& parentPath, const std::string& where,
                int depth) {
        if (!entry.is_object())
            return Fail(where + ": expected an object, got " + std::string(json::Describe(entry)));
        if (!entry.contains("name")) return Fail(where + ": missing \"name\"");
        ObjectKeys keys;
        JsonFieldReader reader(entry, ShapeOptions(ObjectOtherKeys));
        keys.VisitFields(reader);
        const std::string path = parentPath.empty() ? keys.name : parentPath + "/" + keys.name;
        const std::string at = keys.name.empty() ? where : "object '" + path + "'";
        if (!reader.Finish()) return Fail(reader.ErrorIn(at));
        if (keys.name.empty()) return Fail(where + ": \"name\" is empty");
        if (keys.name.find('/') != std::string::npos)
            return Fail(where + ": the name '" + keys.name +
                        "' holds a '/', which reference paths use between names");
        if (keys.layer < 0 || keys.layer > MaxLayer)
            return Fail(at + ", key 'layer': expected 0 to " + std::to_string(MaxLayer) + ", got " +
                        std::to_string(keys.layer));

        GameObject& go = GameObject::Create(keys.name, &_scene);
        if (parent) go.transform().SetParent(parent);
        go.SetLayer(keys.layer);
        if (!keys.active) go.SetActive(false);
        _byPath.emplace(path, &go);

        if (const auto t = entry.find("transform"); t != entry.end()) {
            TransformKeys placement;
            if (Status read = ReadShape(*t, placement, ShapeOptions(), at + ", transform"); !read)
                return Fail(read.Error());
            Transform& tr = go.transform();
            tr.SetLocalPosition(placement.position);
            tr.SetLocalEulerAngles(placement.rotation);
            tr.SetLocalScale(placement.scale);
        }
        if (const auto c = entry.find("components"); c != entry.end() && !Components(*c, go, path, at))
            return false;
        if (const auto ch = entry.find("children"); ch != entry.end())
            return ObjectList(*ch, &go.transform(), path, at + ", \"children\"", depth + 1);
        return true;
    }

    bool Components(const Json& list, GameObject& go, const std::string& path, const std::string& at) {
        if (!list.is_array())
            return Fail(at + ": \"components\": expected an array, got " + std::string(json::Describe(list)));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string where = at + ", component [" + std::to_string(i) + "]";
            if (!entry.is_object())
                return Fail(where + ": expected an object, got " + std::string(json::Describe(entry)));
            if (!entry.contains("type")) return Fail(where + ": missing \"type\"");
            ComponentKeys keys;
            if (Status read = ReadShape(entry, keys, ShapeOptions(ComponentOtherKeys), where); !read)
                return Fail(read.Error());
            const ComponentType* type = ComponentRegistry::Find(keys.type);
            if (!type || !type->create) {
                const std::string names = ComponentRegistry::RegisteredNames();
                return Fail(
                    at + ": unknown component type '" + keys.type + "' (" +
                    (names.empty() ? std::string("no types are registered") : "registered: " + names) + ")");
            }
            Component* component = go.AddComponent(*type);
            if (!component) return Fail(at + ": component type '" + keys.type + "' could not be made");
            if (!keys.enabled) component->SetEnabled(false);
            const Json* fields = nullptr;
            if (const auto f = entry.find("fields"); f != entry.end() && !f->is_null()) {
                if (!f->is_object())
                    return Fail(at + ", component '" + keys.type + "': \"fields\": expected an object, got " +
                                std::string(json::Describe(*f)));
                fields = &*f;
            }
            _pending.push_back({component, fields, path});
        }
        return true;
    }

    bool ApplyFields() {
        for (const Pending& p : _pending) {
            if (!p.fields) continue;
            JsonFieldReader::Options options;
            options.rejectUnknownMembers = true;
            options.references = this;
            options.owner = p.component->TypeName();
            JsonFieldReader reader(*p.fields, options);
            p.component->VisitFields(reader);
            if (!reader.Finish())
                return Fail(reader.ErrorIn("object '" + p.objectPath + "', component '" +
                                           p.component->TypeName() + "'"));
        }
        // Every field is in place before any OnValidate, so a component may look at the ones it references.
        for (const Pending& p : _pending)
            Guarded({"scene", "OnValidate", p.component->Id()}, [&] { p.component->OnValidate(); });
        return true;
    }

    Scene& _scene;
    std::string _label;
    std::string _error;
    std::unordered_map<std::string, GameObject*> _byPath;
    std::vector<Pending> _pending;
};

}  // namespace

SceneFile::SceneFile(std::filesystem::path assetsPath) : _assetsPath(std::move(assetsPath)) {}

Status SceneFile::Build(std::string_view name, Scene& into) {
    const std::filesystem::path assets =
        _assetsPath.empty() ? std::filesystem::path(World::Current().Settings().assetsPath) : _assetsPath;
    Result<std::filesystem::path> path = AssetPath::Resolve(assets / FolderName, name, {Extension});
    if (!path)
        return Status::Failure("scene '" + std::string(name) + "': " + path.Error(), path.GetStatus().Code());
    Result<std::string> text = ReadFile(path.Value());
    if (!text)
        return Status::Failure("scene file '" + path.Value().string() + "': " + text.Error(),
                               text.GetStatus().Code());
    return BuildFromText(text.Value(), path.Value().string(), into);
}

Status SceneFile::BuildFromText(std::string_view text, std::string_view label, Scene& into) {
    Result<Json> parsed = json::Parse(text);
    if (!parsed) return Status::Failure("scene file '" + std::string(label) + "': " + parsed.Error());
    Builder builder(into, label);
    return builder.Run(parsed.Value());
}

}  // namespace engine
