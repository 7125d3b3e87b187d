// Placement of a GameObject: local position, rotation and scale relative to its parent, the world placement
// derived from them, and the ordered list of children. Every object has exactly one, its first component.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }
    // Local Euler angles in degrees; what was set is what is read back until the rotation is set otherwise.
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    // In line for a root, whose world position is its local one: tweens move many of them every frame.
    void SetPosition(const Vector3& p) {
        if (_parent)
            SetPositionUnderParent(p);
        else
            _localPosition = p;
    }
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
    // World scale, ignoring any skew from rotated parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);

    Transform* Parent() const { return _parent; }
    Transform& Root();
    // Moves this transform under `parent` (nullptr: a root of its scene). By default the local placement is
    // kept, so the world placement follows the new parent; with worldPositionStays the world placement is
    // kept instead. Moving under a transform of another scene moves the whole subtree into that scene.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    // Position among the siblings (children of the parent, or root objects of the scene).
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names ("Canvas/Panel/Title"); nullptr when there is none.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;

    void SetPositionUnderParent(const Vector3& p);

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Vector3 _eulerHint{0.0f};
    bool _eulerHintValid = true;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
