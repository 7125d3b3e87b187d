// An engine scene: a named set of root objects in order. Scenes come from scene files (loaded asynchronously
// by the World) or are made empty in code; the World owns them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene final : public Object {
public:
    const std::string& Name() const { return _name; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    std::size_t RootCount() const { return _roots.size(); }
    // False while the scene is still being built by a load; its objects are then inactive in the hierarchy.
    bool IsLoaded() const { return _live; }
    // True for the scene of the objects that survive scene changes.
    bool IsPersistent() const { return _persistent; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    explicit Scene(std::string name) : _name(std::move(name)) {}

    std::string _name;
    std::vector<GameObject*> _roots;
    bool _live = false;
    bool _persistent = false;
    bool _unloadRequested = false;
};

}  // namespace engine
