#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return _owner->transform();
}

const std::string& Component::Name() const {
    return _owner->Name();
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    return _type ? _type->name : unknown;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_owner && _owner->ActiveInHierarchy()) World::Current().ReconcileObject(*_owner);
}

// The base hooks run only for types that do not override them: note that once, so the World drops such
// components from its per-frame lists.
void Component::Update() {
    _flags &= ~kHasUpdate;
    if (_type) _type->noUpdate = true;
    World::Current().MarkListsDirty();
}

void Component::LateUpdate() {
    _flags &= ~kHasLateUpdate;
    if (_type) _type->noLateUpdate = true;
    World::Current().MarkListsDirty();
}

void Component::FixedUpdate() {
    _flags &= ~kHasFixedUpdate;
    if (_type) _type->noFixedUpdate = true;
    World::Current().MarkListsDirty();
}

}  // namespace engine
