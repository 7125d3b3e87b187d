/*
 * Enabling a camera lists it in the CameraRegistry and stores the serial it gets. From then on the
 * brain calls UpdatePlacement, which works out the wanted position and rotation from the targets
 * and moves the object's own transform all or part of the way there.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Damping is the time in which 99% of the gap closes: e^-4.6 is about 0.01.
constexpr float kGapLeftAfterDamping = 4.6f;
}  // namespace

void VirtualCamera::VisitFields(FieldVisitor& v) {
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("offset", offset);
    v("offsetInTargetSpace", offsetInTargetSpace);
    v("damping", damping);
    v("channels", channels);
}

void VirtualCamera::OnValidate() {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(damping >= 0.0f) || !std::isfinite(damping)) {
        Log::Error("[camera] VirtualCamera on '", gameObject().Path(), "': damping ", damping,
                   " must be 0 or more seconds; 0 is used");
        damping = 0.0f;
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
        Log::Error("[camera] VirtualCamera on '", gameObject().Path(), "': offset is not finite; 0 is used");
        offset = Vec3::Zero;
    }
}

void VirtualCamera::OnEnable() {
    _enableSerial = CameraRegistry::Current().Add(*this);
}

void VirtualCamera::OnDisable() {
    // Find rather than Current, so that disabling never creates a registry.
    if (CameraRegistry* r = CameraRegistry::Find()) r->Remove(*this);
}

void VirtualCamera::UpdatePlacement(float deltaTime, bool snap) {
    Transform& self = transform();
    Vector3 position = self.Position();
    Quaternion rotation = self.Rotation();
    if (Transform* target = follow.Get()) {
        const Vector3 off = offsetInTargetSpace ? target->Rotation() * offset : offset;
        position = target->Position() + off;
        if (offsetInTargetSpace && !lookAt) rotation = target->Rotation();
    }
    if (Transform* aim = lookAt.Get()) {
        const Vector3 toward = aim->Position() - position;
        // A target almost at the camera gives no usable direction, so the rotation is kept.
        if (glm::dot(toward, toward) > 1e-8f) rotation = Quat::LookRotation(toward, Vec3::Up);
    }
    float k = 1.0f;
    // The share left depends on elapsed time, not frame count: with damping 1, a 0.5 second step
    // leaves e^-2.3, about 0.1, and two leave 0.01.
    if (!snap && _placed && damping > 0.0f)
        k = 1.0f - std::exp(-kGapLeftAfterDamping * std::max(deltaTime, 0.0f) / damping);
    self.SetPosition(LerpUnclamped(self.Position(), position, k));
    self.SetRotation(Quat::Slerp(self.Rotation(), rotation, k));
    _placed = true;
}

}  // namespace engine
