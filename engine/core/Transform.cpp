/*
 * Works out world placement by walking up the parents on every call; nothing is cached, so a
 * change to an ancestor shows at once. World setters undo the parent's part and store local
 * values. Each link is held twice, in _parent and in the parent's _children, with roots listed by
 * their scene instead, so SetParent updates both sides before the World reconciles the object.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    _eulerHintValid = false;
}

Vector3 Transform::LocalEulerAngles() const {
    return _eulerHintValid ? _eulerHint : Quat::ToEuler(_localRotation);
}

// Many angle triples give the same rotation, so the given one is kept: 370 reads back as 370.
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    _localRotation = Quat::Euler(degrees);
    _eulerHint = degrees;
    _eulerHintValid = true;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, and the parent's matrix last.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    // The w of 1 lets the parent's translation count: local (1,0,0) under an unrotated root at
    // (10,0,0) with scale 2 gives (12,0,0).
    return _parent ? Vector3(_parent->LocalToWorldMatrix() * Vector4(_localPosition, 1.0f)) : _localPosition;
}

// Requires a parent; SetPosition handles roots itself.
void Transform::SetPositionUnderParent(const Vector3& p) {
    _localPosition = Vector3(_parent->WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion r = Quat::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("[engine] cannot place '", gameObject().Path(), "' under its own descendant '",
                   parent->gameObject().Path(), "'");
        return;
    }
    World& world = World::Current();
    GameObject& go = gameObject();
    // Read before unlinking, because these getters go through the old _parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    if (_parent)
        std::erase(_parent->_children, this);
    else
        world.RemoveRoot(go);
    _parent = nullptr;

    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        // Hanging under a transform of another scene moves the subtree into that scene.
        if (&parent->gameObject().GetScene() != &go.GetScene())
            world.SetSceneOfTree(go, parent->gameObject().GetScene());
    } else {
        world.AddRoot(go.GetScene(), go, go.GetScene().RootObjects().size());
    }
    if (worldPositionStays) {
        // Runs after linking, since the setters convert through the new _parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3{1.0f};
        // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent is 0
        // the division is avoided and 0 stored.
        _localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f};
    }
    world.Reconcile(go);
}

std::size_t Transform::GetSiblingIndex() const {
    if (_parent) {
        const auto& c = _parent->_children;
        return static_cast<std::size_t>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    const auto& roots = gameObject().GetScene().RootObjects();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    GameObject& go = gameObject();
    if (_parent) {
        auto& c = _parent->_children;
        // Removed before inserting, so index counts the other siblings: moving A to 1 in A, B, C
        // gives B, A, C. Too large an index means the end.
        std::erase(c, this);
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(index, c.size())), this);
    } else {
        World& world = World::Current();
        world.RemoveRoot(go);
        world.AddRoot(go.GetScene(), go, index);
    }
}

void Transform::SetAsLastSibling() {
    // The count includes this transform; for a child, SetSiblingIndex clamps it after the removal.
    const std::size_t count =
        _parent ? _parent->_children.size() : gameObject().GetScene().RootObjects().size();
    SetSiblingIndex(count);
}

// Follows one name per level and takes the first child that matches, without going back: if two
// children are named "Panel", only the first is searched for "Panel/Title". An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->gameObject().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
