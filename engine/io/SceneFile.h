// Scene files: the engine's scenes as JSON, built by name into a World scene (a SceneSource; install it with
// World::SetSceneSource). Scene "N" is `<assetsPath>/scenes/N.scene.json`. Depends on engine/core.
//
// The format, for scene authors:
//
//   {"objects": [
//      {"name": "Canvas", "active": true, "layer": 5,
//       "transform": {"position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1]},
//       "components": [
//          {"type": "Pelorin.SceneShield", "enabled": true, "fields": {"image": "Canvas/Shield"}}],
//       "children": [ ...objects of the same shape... ]}]}
//
// - Every key but "name" may be left out: active true, layer 0 (0 to 31), position and rotation zero, scale
//   one, no components, no children, enabled true, fields as the component's defaults. Other keys are errors.
// - "rotation" is Euler angles in degrees, applied z, then x, then y. Names are not empty and hold no '/'.
// - "type" is a component type's registered name; "fields" holds its editor-set fields by their names in
//   the code. Field values by field type:
//     bool: true or false          int: an integer          float, double: a number
//     string: a string (null: "")  Vector2/3/4: [x,y], [x,y,z], [x,y,z,w]
//     Quaternion: [x,y,z] Euler degrees
//     Color: [r,g,b] or [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//     enum: a value's name, or its integer
//     reference (object, transform or component): a path of object names from the scene's root objects,
//       "Canvas/Popup/Panel" (the first name is a root object), or null. It points at that object, its
//       transform, or its first component of the field's type. When names repeat, the first object in file
//       order with that path is meant. References may point forward in the file.
//     list: an array of values of the element type (null: empty)
// - Building: all objects and components are made first, then every component's fields are applied, then
//   OnValidate runs on each component. Awake and OnEnable do not run during the build: the World activates
//   the scene afterwards, and then sends its scene-loaded notice.
// - Prefabs: an object entry {"prefab": "Figure", "name": "Patient", "active": ..., "layer": ...,
//   "transform": {...}, "overrides": [...]} places the tree of `<assets>/prefabs/Figure.prefab.json`
//   ({"object": {...one object of the shape above...}}) there. Name, active flag, layer and each transform
//   key given replace the prefab root's (the name defaults to the root's). Reference paths inside a prefab
//   begin with its root's own name and stay inside it; the instance maps them to where it stands. "overrides"
//   is a list of {"path": "Hip/Spine", "type": "Physics.Rigidbody", "fields": {...}}: fields of the first
//   component of that type on the object at that path below the instance ("" or no path: the instance's
//   root), applied after the prefab's own; their references are paths of the file that holds the entry.
//   Prefabs may place other prefabs, never themselves.
// - A bad file fails the whole load with one message naming the file, the object path, the component and
//   the field, and nothing of the scene is kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class SceneFile final : public SceneSource {
public:
    static constexpr std::string_view FolderName = "scenes";
    static constexpr std::string_view Extension = ".scene.json";

    // Scenes from `<assetsPath>/scenes`; with an empty path, the current World's assetsPath at each load.
    explicit SceneFile(std::filesystem::path assetsPath = {});

    Status Build(std::string_view name, Scene& into) override;

    // Builds a scene from JSON text. `label` names the source in messages: "scene file '<label>': ...".
    // Prefabs come from `<assetsPath>/prefabs` (empty: the current World's assetsPath).
    static Status BuildFromText(std::string_view text, std::string_view label, Scene& into,
                                const std::filesystem::path& assetsPath = {});

private:
    std::filesystem::path _assetsPath;
};

}  // namespace engine
