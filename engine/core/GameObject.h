// A thing in the world: a name, an active flag, a layer, one Transform and an ordered list of components.
// Objects are created by the World (GameObject::Create, Instantiate, scene files) and owned by it; everything
// else holds Ref<GameObject>. Destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    // A new empty object at the root of the active scene (or of `scene`). Its hooks run at once when it is
    // active, which a new object is.
    static GameObject& Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself, all its ancestors active, and its scene live (not still loading).
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // True once Destroy was called on this object or one of its ancestors (it still exists until the end
    // of the frame).
    bool DestroyRequested() const;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    // Adds a component; when the object is active its Awake and OnEnable run before this returns.
    template <class T>
    T& AddComponent();
    // Adds a component of a registered type by its scene-file name; nullptr for an unknown name.
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    // First T on this object or its descendants, depth first in hierarchy order. Inactive objects are skipped
    // unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;

    // Components after the transform, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Path of names from the scene root ("Canvas/Panel/Title").
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component, ComponentType& type);

    template <class T>
    [[nodiscard]] T* FindHere() const;
    template <class T>
    [[nodiscard]] T* FindInChildren(bool includeInactive) const;
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out) const;

    std::string _name;
    Scene* _scene = nullptr;
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    bool _dying = false;
    std::size_t _worldIndex = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object (with its children) or a component at the end of this frame, or `delaySeconds` of game
// time from now. Until then it still exists and counts among its parent's children.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);
// Clones an object with its children and components (editor-set fields are copied; references into the
// cloned tree point at the clones). Placed under `parent` with the original's local placement, or at the
// root of the active scene. Hooks of the clone run before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr);
// Moves a root object (and its subtree) into the scene that survives scene loading and unloading.
void DontDestroyOnLoad(GameObject& object);
// First component of type T on an active object of the loaded scenes, in scene order then hierarchy order.
template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false);
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    Attach(std::move(owned), TypeOf<T>());
    return ref;
}

template <class T>
T* GameObject::FindHere() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&_transform);
    } else {
        if constexpr (std::is_same_v<T, Component>) return const_cast<Transform*>(&_transform);
        for (const auto& c : _components)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    return FindHere<T>();
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (T* t = dynamic_cast<T*>(const_cast<Transform*>(&_transform))) out.push_back(t);
    for (const auto& c : _components)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = FindHere<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->gameObject().FindInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    if constexpr (std::is_same_v<T, Transform>) {
        out.push_back(const_cast<Transform*>(&_transform));
    } else {
        for (const auto& c : _components)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : _transform.Children())
        child->gameObject().CollectInChildren<T>(includeInactive, out);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (T* found = go.FindHere<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject().GetComponentInParent<T>(includeInactive);
}

template <class T>
T& Instantiate(const T& original, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>);
    const GameObject& src = original.gameObject();
    GameObject& clone = Instantiate(src, parent);
    // The clone's components are in the same order as the original's.
    if constexpr (std::is_same_v<T, Transform>) {
        return clone.transform();
    } else {
        const auto& a = src.Components();
        const auto& b = clone.Components();
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i].get() == &original) return static_cast<T&>(*b[i]);
        return *clone.GetComponent<T>();
    }
}

namespace detail {
template <class T>
bool RefSlotImpl<T>::AssignFrom(GameObject& go) {
    if constexpr (std::is_same_v<T, GameObject>) {
        _ref = &go;
        return true;
    } else {
        T* t = go.GetComponent<T>();
        _ref = t;
        return t != nullptr;
    }
}
}  // namespace detail

}  // namespace engine

#include "engine/core/World.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Current().ForEachSearchRoot([&](GameObject& root) {
        for (T* t : root.GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Current().ForEachSearchRoot([&](GameObject& root) {
        found = root.GetComponentInChildren<T>(includeInactive);
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
