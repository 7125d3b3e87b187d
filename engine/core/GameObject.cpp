/*
 * Builds game objects, answers questions about their state by walking up the transform parents,
 * and hands the lifecycle work to the current World. Whether an object is active is computed on
 * demand from the flags along that walk, so a change writes a single flag and then asks the World
 * to reconcile. The free functions at the end forward to the World too.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {
    // The transform is a member rather than an entry in _components, so it bypasses Attach and
    // gets its owner, type and awoken state here.
    _transform._owner = this;
    _transform._type = &TypeOf<Transform>();
    _transform._flags = Component::kAwoken;
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Scene* scene) {
    World& world = World::Current();
    GameObject& go = world.NewObject(std::move(name), scene);
    return go;
}

// With A/B/C and only A switched off, C answers false although its own flag is still true.
bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->_parent)
        if (!t->gameObject()._activeSelf) return false;
    return _scene->_live;
}

bool GameObject::DestroyRequested() const {
    for (const Transform* t = &_transform; t; t = t->_parent) {
        const GameObject& go = t->gameObject();
        if (go._destroyRequested || go._dying) return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Written before Reconcile, so that ActiveInHierarchy already gives the new answer there.
    _activeSelf = active;
    World::Current().Reconcile(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, ComponentType& type) {
    // Stays valid after the move below: the unique_ptr changes hands, the component stays where it
    // is.
    Component& c = *component;
    c._owner = this;
    c._type = &type;
    _components.push_back(std::move(component));
    World& world = World::Current();
    world.OnComponentAttached(c);
    if (ActiveInHierarchy()) world.ReconcileObject(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), const_cast<ComponentType&>(type));
    return raw;
}

std::string GameObject::Path() const {
    // Built from the leaf upwards: "Title", then "Panel/Title", then "Canvas/Panel/Title".
    std::string path = _name;
    for (const Transform* t = _transform._parent; t; t = t->_parent)
        path = t->gameObject()._name + "/" + path;
    return path;
}

void Destroy(GameObject& object, float delaySeconds) {
    // Only this entry point writes `removed`: objects of a scene that unloads go without a line.
    if (Trace::On()) Trace::Event("removed").Object("object", object);
    World::Current().RequestDestroy(object, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("[engine] a Transform cannot be destroyed on its own; destroy its object '",
                   component.gameObject().Path(), "' instead");
        return;
    }
    World::Current().RequestDestroy(component, delaySeconds);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return World::Current().Clone(original, parent);
}

void DontDestroyOnLoad(GameObject& object) {
    World& world = World::Current();
    // Passing a child moves its root, and so the tree it belongs to.
    Transform& root = object.transform().Root();
    world.MoveToScene(root.gameObject(), world.PersistentScene());
}

}  // namespace engine
