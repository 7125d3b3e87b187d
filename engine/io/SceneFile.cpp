/*
 * Builds a scene from JSON text in two passes. The first walks the object tree, creating objects
 * with their transforms and components, expanding prefab entries in place and noting each
 * component's "fields" as pending. The second applies those fields in the order noted, so a
 * reference may name an object that stands later in the file, and then runs OnValidate. The two
 * passes share the path index _byPath, the list _pending and the current prefab scope _scope. The
 * first failure stops the build with a message naming the place.
 */
#include "engine/io/SceneFile.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/io/AssetPath.h"
#include "engine/io/JsonFieldReader.h"
#include "engine/io/JsonValues.h"
#include "engine/io/Prefab.h"

namespace engine {

namespace {

using json::Json;
using json::JsonFieldReader;

// Deeper trees than this are refused rather than risking the stack in the build and in the World's walks.
constexpr int MaxDepth = 256;
constexpr int MaxLayer = 31;

// The shape of a file, read with the same reader as component fields; "key" in messages.
struct FileKeys {
    // No fields of its own: the reader is run over the top object just to refuse unknown keys.
    void VisitFields(FieldVisitor&) {}
};
// Lists like this one name the keys that the builder handles itself, so that the reader lets them
// through instead of refusing them as unknown.
constexpr std::string_view FileOtherKeys[] = {"objects"};

// The initial values are what an absent key means. "name" has no usable default, so Object refuses
// an entry without it.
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

// An absent key keeps the identity value: no offset, no rotation, scale one.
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
// Checked by hand in PrefabInstance, since such an entry is merged into the prefab's tree rather
// than read with the field reader.
constexpr std::string_view PrefabEntryKeys[] = {"prefab", "name",      "active",
                                                "layer",  "transform", "overrides"};

struct OverrideKeys {
    std::string path;
    std::string type;
    void VisitFields(FieldVisitor& v) {
        v("path", path);
        v("type", type);
    }
};
constexpr std::string_view OverrideOtherKeys[] = {"fields"};

// Strict reading for the structural parts of the file: unknown keys and numbers that are not
// finite are errors, and messages speak of a "key".
JsonFieldReader::Options ShapeOptions(std::span<const std::string_view> other = {}) {
    JsonFieldReader::Options o;
    o.rejectUnknownMembers = true;
    o.otherMembers = other;
    o.noun = "key";
    o.finiteNumbers = true;
    return o;
}

// Holds the state of one build. It also serves as the reference resolver for the field readers in
// ApplyFields, which is why _scope must match the text being read at that moment.
class Builder final : public json::ReferenceResolver {
public:
    Builder(Scene& scene, std::string_view label, PrefabFiles& prefabs)
        : _scene(scene), _label(label), _prefabs(prefabs) {}

    // Objects created before a failure are not removed here, so a failed build leaves the scene
    // partly filled.
    Status Run(const Json& root) {
        if (Objects(root) && ApplyFields()) return Status::Success();
        return Status::Failure("scene file '" + _label + "': " + _error);
    }

    // Called by the field reader during ApplyFields, when _byPath is complete. A path written
    // inside a prefab is first mapped to where the instance stands; one written in the scene file
    // is used as it is.
    Status Resolve(std::string_view written, RefSlot& ref) override {
        std::string path(written);
        if (_scope) {
            Result<std::string> mapped = PrefabFiles::MapPath(*_scope, written);
            if (!mapped) return mapped.GetStatus();
            path = mapped.Value();
        }
        const auto it = _byPath.find(path);
        if (it == _byPath.end())
            return Status::Failure("reference path '" + std::string(path) + "' names no object in the scene");
        if (ref.AssignFrom(*it->second)) return Status::Success();
        return Status::Failure("object '" + std::string(path) + "' has no component of type '" +
                               ref.TypeName() + "'");
    }

private:
    // The pointers lead into the parsed scene text or into _trees and _scopes, so those must stay
    // alive and in place until ApplyFields is done.
    struct Pending {
        Component* component;
        const Json* fields;  // nullptr: none given
        std::string objectPath;
        const PrefabScope* scope = nullptr;  // the prefab whose text holds the fields, if any
    };

    // Returns false so that a check can end with "return Fail(...)". Callers further up just pass
    // the false on, which keeps the message of the innermost failure.
    bool Fail(std::string message) {
        _error = std::move(message);
        if (_scope) _error += " (in prefab '" + _scope->prefab + "')";
        return false;
    }

    // Reads the keys of a part of the file into `keys`; a failure's message follows `context`.
    template <class Keys>
    bool ReadShape(const Json& value, Keys& keys, JsonFieldReader::Options options,
                   const std::string& context) {
        JsonFieldReader reader(value, options);
        keys.VisitFields(reader);
        // VisitFields returns nothing, so a wrong kind or an unknown key shows up only here, at
        // Finish.
        return reader.Finish() || Fail(reader.ErrorIn(context));
    }

    bool Objects(const Json& root) {
        if (!root.is_object())
            return Fail("expected an object {\"objects\": [...]} at the top, got " +
                        std::string(json::Describe(root)));
        FileKeys keys;
        if (!ReadShape(root, keys, ShapeOptions(FileOtherKeys), "the top")) return false;
        const auto objects = root.find("objects");
        if (objects == root.end())
            return Fail("no \"objects\" at the top (an empty scene is {\"objects\": []})");
        // No parent and an empty parent path mark the top level, where an object's path is just
        // its name.
        return ObjectList(*objects, nullptr, {}, "\"objects\"", 0);
    }

    bool ObjectList(const Json& list, Transform* parent, const std::string& parentPath,
                    const std::string& where, int depth) {
        if (!list.is_array())
            return Fail(where + ": expected an array of objects, got " + std::string(json::Describe(list)));
        // The top list has depth 0, so a list at depth 255 is the last one accepted. Placing a
        // prefab uses up a level too.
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
        // Tested before "name", because a prefab entry may leave the name to the prefab's root.
        if (entry.contains("prefab")) return PrefabInstance(entry, parent, parentPath, where, depth);
        if (!entry.contains("name")) return Fail(where + ": missing \"name\"");
        ObjectKeys keys;
        // Not done through ReadShape, because the message context needs the name that this very
        // read delivers. If the name is missing or unreadable, the position in the file is used
        // instead.
        JsonFieldReader reader(entry, ShapeOptions(ObjectOtherKeys));
        keys.VisitFields(reader);
        const std::string path = parentPath.empty() ? keys.name : parentPath + "/" + keys.name;
        const std::string at = keys.name.empty() ? where : "object '" + path + "'";
        if (!reader.Finish()) return Fail(reader.ErrorIn(at));
        if (keys.name.empty()) return Fail(where + ": \"name\" is empty");
        // An object named "A/B" would have the same path as an object B below A.
        if (keys.name.find('/') != std::string::npos)
            return Fail(where + ": the name '" + keys.name +
                        "' holds a '/', which reference paths use between names");
        if (keys.layer < 0 || keys.layer > MaxLayer)
            return Fail(at + ", key 'layer': expected 0 to " + std::to_string(MaxLayer) + ", got " +
                        std::to_string(keys.layer));

        GameObject& go = GameObject::Create(keys.name, &_scene);
        // The parent is set before the transform keys are applied, so the local values below end
        // up relative to it exactly as written.
        if (parent) go.transform().SetParent(parent);
        go.SetLayer(keys.layer);
        // Components and children are added after this, to an object that is already inactive.
        if (!keys.active) go.SetActive(false);
        // emplace keeps an existing entry: when siblings share a name, references and overrides
        // reach the first one in file order.
        _byPath.emplace(path, &go);

        if (const auto t = entry.find("transform"); t != entry.end()) {
            TransformKeys placement;
            if (!ReadShape(*t, placement, ShapeOptions(), at + ", transform")) return false;
            Transform& tr = go.transform();
            tr.SetLocalPosition(placement.position);
            tr.SetLocalEulerAngles(placement.rotation);
            tr.SetLocalScale(placement.scale);
        }
        if (const auto c = entry.find("components"); c != entry.end() && !Components(*c, go, path, at))
            return false;
        // Children come after the object's own components, so pending fields are applied parent
        // first.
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
            if (!ReadShape(entry, keys, ShapeOptions(ComponentOtherKeys), where)) return false;
            const ComponentType* type = ComponentRegistry::Find(keys.type);
            // A registered type without a create function cannot be made from a file and is
            // reported like an unknown one.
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
            // A null "fields" counts as absent.
            if (const auto f = entry.find("fields"); f != entry.end() && !f->is_null()) {
                if (!f->is_object())
                    return Fail(at + ", component '" + keys.type + "': \"fields\": expected an object, got " +
                                std::string(json::Describe(*f)));
                fields = &*f;
            }
            // The scope is stored with the entry because _scope will have moved on by the time the
            // fields are applied.
            _pending.push_back({component, fields, path, _scope});
        }
        return true;
    }

    // An object entry {"prefab": "Name", ...}: the prefab's tree with the entry's name, active flag, layer
    // and transform keys in place of its root's, then the entry's overrides of component fields.
    bool PrefabInstance(const Json& entry, Transform* parent, const std::string& parentPath,
                        const std::string& where, int depth) {
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (std::find(std::begin(PrefabEntryKeys), std::end(PrefabEntryKeys), it.key()) ==
                std::end(PrefabEntryKeys))
                return Fail(where + ": unknown key '" + it.key() +
                            "' beside \"prefab\" (keys: prefab, name, active, layer, transform, overrides)");
        const Json& prefab = entry["prefab"];
        if (!prefab.is_string())
            return Fail(where + ", key 'prefab': expected a prefab name, got " +
                        std::string(json::Describe(prefab)));
        const std::string name = prefab.get<std::string>();
        // A failed Enter has pushed nothing and needs no Leave. From here on each return has to
        // call Leave first, or a later use of the same prefab would be taken for one inside
        // itself.
        if (Status entered = _prefabs.Enter(name); !entered) return Fail(where + ": " + entered.Error());
        Result<const Json*> root = _prefabs.Open(name);
        if (!root) {
            _prefabs.Leave();
            return Fail(where + ": " + root.Error());
        }
        // A copy, since the cached tree is shared by the other instances of this prefab. The deque
        // keeps earlier trees at their addresses, and pending fields point into them.
        Json& tree = _trees.emplace_back(*root.Value());
        // Taken before the entry's own name replaces it: paths inside the prefab begin with the
        // name written in the prefab file, whatever the instance is called.
        const std::string rootName = tree.contains("name") ? tree["name"].get<std::string>() : std::string();
        // Copied without a check; Object checks kind and range when it reads the merged tree.
        for (const char* key : {"name", "active", "layer"})
            if (entry.contains(key)) tree[key] = entry[key];
        if (const auto t = entry.find("transform"); t != entry.end()) {
            if (!t->is_object() || (tree.contains("transform") && !tree["transform"].is_object())) {
                _prefabs.Leave();
                return Fail(where + ", transform: expected an object, got " +
                            std::string(json::Describe(*t)));
            }
            // Merged key by key: an entry that gives just "position" keeps the prefab's rotation
            // and scale.
            for (auto k = t->begin(); k != t->end(); ++k)
                tree["transform"][k.key()] = k.value();
        }
        // A name that is not a string gives an empty one here and is then reported by Object.
        const std::string instanceName = tree.contains("name") && tree["name"].is_string()
                                             ? tree["name"].get<std::string>()
                                             : std::string();
        // Must be formed the same way as in Object, because MapPath and Overrides use it to look
        // objects up in _byPath.
        const std::string path = parentPath.empty() ? instanceName : parentPath + "/" + instanceName;
        const PrefabScope* outer = _scope;
        _scope = &_scopes.emplace_back(PrefabScope{name, rootName, path});
        // Kept apart because _scope goes back to the outer prefab before the overrides, which
        // still need this instance's path.
        const PrefabScope* scope = _scope;
        // The merged tree is built like an ordinary entry, so its root may itself be a prefab
        // entry and lead back here.
        const bool built = Object(tree, parent, parentPath, where, depth + 1);
        _scope = outer;
        _prefabs.Leave();
        if (!built) return false;
        if (const auto o = entry.find("overrides"); o != entry.end() && !o->is_null())
            return Overrides(*o, *scope, "object '" + path + "'");
        return true;
    }

    // [{"path": "Hip/Spine", "type": "Physics.Rigidbody", "fields": {...}}]: fields set on the first
    // component of that type on the object at that path below the instance ("" for its root), after the
    // prefab's own. Their references are read where the override is written, not inside the prefab.
    bool Overrides(const Json& list, const PrefabScope& scope, const std::string& at) {
        if (!list.is_array())
            return Fail(at + ": \"overrides\": expected an array, got " + std::string(json::Describe(list)));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string where = at + ", override [" + std::to_string(i) + "]";
            OverrideKeys keys;
            if (!ReadShape(entry, keys, ShapeOptions(OverrideOtherKeys), where)) return false;
            if (keys.type.empty()) return Fail(where + ": missing \"type\"");
            const auto fields = entry.find("fields");
            if (fields == entry.end() || !fields->is_object())
                return Fail(where + ": \"fields\": expected an object of the component's fields");
            // Path "Hip/Spine" on the instance "Level/Patient" gives "Level/Patient/Hip/Spine".
            const std::string target =
                keys.path.empty() ? scope.instancePath : scope.instancePath + "/" + keys.path;
            const auto found = _byPath.find(target);
            if (found == _byPath.end())
                return Fail(where + ": path '" + keys.path + "' names no object in prefab '" + scope.prefab +
                            "'");
            Component* component = nullptr;
            for (const auto& c : found->second->Components())
                if (c->TypeName() == keys.type) {
                    component = c.get();
                    break;
                }
            if (!component)
                return Fail(where + ": object '" + target + "' has no component of type '" + keys.type + "'");
            // Queued after the prefab's own entries, so the override is applied later and wins.
            // With nested prefabs the outer entry's overrides are queued last and win over the
            // inner ones.
            _pending.push_back({component, &*fields, target, _scope});
        }
        return true;
    }

    bool ApplyFields() {
        for (const Pending& p : _pending) {
            // Components without fields are read too, so that their checks see the defaults in place.
            static const Json noFields = Json::object();
            // Lets Resolve map references for the prefab that holds this text, and lets Fail name
            // that prefab.
            _scope = p.scope;
            JsonFieldReader::Options options;
            options.rejectUnknownMembers = true;
            options.references = this;
            options.owner = p.component->TypeName();
            options.finiteNumbers = true;
            JsonFieldReader reader(p.fields ? *p.fields : noFields, options);
            p.component->VisitFields(reader);
            // Returning here means that no OnValidate runs when any component's fields are wrong.
            if (!reader.Finish())
                return Fail(reader.ErrorIn("object '" + p.objectPath + "', component '" +
                                           p.component->TypeName() + "'"));
        }
        _scope = nullptr;
        // Every field is in place before any OnValidate, so a component may look at the ones it references.
        for (const Pending& p : _pending)
            Guarded({"scene", "OnValidate", p.component->Id()}, [&] { p.component->OnValidate(); });
        return true;
    }

    Scene& _scene;
    std::string _label;
    std::string _error;
    // Full scene path to object, including the objects made from prefabs.
    std::unordered_map<std::string, GameObject*> _byPath;
    // In the order of creation, with overrides after the instance they change; ApplyFields depends
    // on this order.
    std::vector<Pending> _pending;
    PrefabFiles& _prefabs;
    std::deque<Json> _trees;  // prefab trees with the instance's keys, alive for the build
    // A deque because _scope and Pending keep pointers to its elements while more are added.
    std::deque<PrefabScope> _scopes;
    const PrefabScope* _scope = nullptr;  // the prefab being built or whose fields are being applied
};

}  // namespace

// An empty path is allowed and means the assets path of the World that is current when a scene is
// built.
SceneFile::SceneFile(std::filesystem::path assetsPath) : _assetsPath(std::move(assetsPath)) {}

Status SceneFile::Build(std::string_view name, Scene& into) {
    const std::filesystem::path assets =
        _assetsPath.empty() ? std::filesystem::path(World::Current().Settings().assetsPath) : _assetsPath;
    Result<AssetPath::Text> file = AssetPath::ReadText(assets / FolderName, name, Extension, "scene");
    if (!file) return file.GetStatus();
    // The folder is passed on so that prefabs come from the same assets as the scene file.
    return BuildFromText(file.Value().text, file.Value().path.string(), into, assets);
}

Status SceneFile::BuildFromText(std::string_view text, std::string_view label, Scene& into,
                                const std::filesystem::path& assetsPath) {
    Result<Json> parsed = json::Parse(text);
    if (!parsed) return Status::Failure("scene file '" + std::string(label) + "': " + parsed.Error());
    // Made anew for each build, so a prefab file is read once per build and edits to it show up in
    // the next one.
    PrefabFiles prefabs(assetsPath.empty() ? std::filesystem::path(World::Current().Settings().assetsPath)
                                           : assetsPath);
    Builder builder(into, label, prefabs);
    // The builder keeps pointers into the parsed text and a reference to the prefabs, so both are
    // locals that outlast this call.
    return builder.Run(parsed.Value());
}

}  // namespace engine
