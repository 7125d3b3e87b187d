// Base of every behaviour on a GameObject. Override the hooks you need; the World calls them in the frame
// order written down in World.h. A component belongs to exactly one object, which owns it.
// Include "engine/core/GameObject.h" to use components: it defines the lookup templates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_owner; }
    Transform& transform() const;
    const std::string& Name() const;

    // The component's own switch; hooks run only while it is on and its object is active in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return (_flags & kEnabledNotified) != 0; }
    // Name of the component's type as scene files use it ("Pelorin.Gate").
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Editor-set fields, listed once; see FieldVisitor.h. Derived classes list their base's fields first,
    // through VisitInherited.
    virtual void VisitFields(FieldVisitor&) {}

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    // After editor-set fields were applied from a scene file or changed live.
    virtual void OnValidate() {}

private:
    friend class GameObject;
    friend class World;

    enum Flags : std::uint16_t {
        kAwoken = 1 << 0,
        kEnabledNotified = 1 << 1,  // OnEnable ran and OnDisable has not run since
        kStarted = 1 << 2,
        kHasUpdate = 1 << 3,
        kHasLateUpdate = 1 << 4,
        kHasFixedUpdate = 1 << 5,
        kDestroyRequested = 1 << 6,
        kDying = 1 << 7,
        kPendingStart = 1 << 8,
    };
    static constexpr std::uint16_t kRunUpdate = kEnabledNotified | kStarted | kHasUpdate;
    static constexpr std::uint16_t kRunLateUpdate = kEnabledNotified | kStarted | kHasLateUpdate;
    static constexpr std::uint16_t kRunFixedUpdate = kEnabledNotified | kStarted | kHasFixedUpdate;

    GameObject* _owner = nullptr;
    ComponentType* _type = nullptr;
    bool _enabled = true;
    std::uint16_t _flags = 0;
};

}  // namespace engine
