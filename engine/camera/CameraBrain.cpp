#include "engine/camera/CameraBrain.h"

#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

void CameraBrain::VisitFields(FieldVisitor& v) {
    v("target", target);
    v("blendTime", blendTime);
    v("channels", channels);
}

void CameraBrain::OnValidate() {
    if (!(blendTime >= 0.0f) || !std::isfinite(blendTime)) {
        Log::Error("[camera] CameraBrain on '", gameObject().Path(), "': blendTime ", blendTime,
                   " must be 0 or more seconds; 0 (a cut) is used");
        blendTime = 0.0f;
    }
}

Transform& CameraBrain::Target() {
    Transform* t = target.Get();
    return t ? *t : transform();
}

VirtualCamera* CameraBrain::Choose(std::int32_t channels) {
    CameraRegistry* registry = CameraRegistry::Find();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : registry->Cameras()) {
        VirtualCamera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || (c->channels & channels) == 0) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableSerial() > best->EnableSerial()))
            best = c;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    const float dt = Time::DeltaTime();
    if (CameraRegistry* registry = CameraRegistry::Find()) {
        // Every enabled camera keeps up with its targets, so one that goes live is already in place.
        const std::vector<Ref<VirtualCamera>> cameras = registry->Cameras();
        for (const Ref<VirtualCamera>& ref : cameras)
            if (VirtualCamera* c = ref.Get(); c && c->IsActiveAndEnabled() && (c->channels & channels) != 0)
                c->UpdatePlacement(dt, false);
    }
    VirtualCamera* chosen = Choose(channels);
    Transform& out = Target();
    if (chosen != _live.Get()) {
        if (chosen) {
            if (Trace::On()) Trace::Event("camera").Object("object", chosen->gameObject());
            // The first camera is a cut; later changes blend from wherever the view stands now, which is
            // also right for a change in the middle of a blend.
            if (_hadLive && blendTime > 0.0f) {
                _fromPosition = out.Position();
                _fromRotation = out.Rotation();
                // Where the old view looked, as far away as the new camera's target: the blend pans from it
                // to the target, so a target stays in sight on the way.
                const Transform* aim = chosen->lookAt.Get();
                const float reach = aim ? std::max(Distance(_fromPosition, aim->Position()), 1.0f) : 1.0f;
                _fromAim = _fromPosition + _fromRotation * Vec3::Forward * reach;
                _blendTotal = blendTime;
                _blendLeft = blendTime;
            } else {
                _blendLeft = 0.0f;
            }
            _hadLive = true;
        }
        _live = chosen;
    }
    if (!chosen) return;
    const Transform& view = chosen->transform();
    if (_blendLeft > 0.0f) {
        _blendLeft -= dt;
        // Frame times summed in floats fall a hair short of the blend time; that is the end of it.
        if (_blendLeft < 1e-5f) _blendLeft = 0.0f;
        const float w = 1.0f - _blendLeft / _blendTotal;
        const float eased = w * w * (3.0f - 2.0f * w);
        const Vector3 position = LerpUnclamped(_fromPosition, view.Position(), eased);
        Quaternion rotation = Quat::Slerp(_fromRotation, view.Rotation(), eased);
        if (const Transform* aim = chosen->lookAt.Get()) {
            const Vector3 toward = LerpUnclamped(_fromAim, aim->Position(), eased) - position;
            // Aimed from where the view is on its way; at the end that is the camera's own aim.
            if (glm::dot(toward, toward) > 1e-8f) rotation = Quat::LookRotation(toward, Vec3::Up);
        }
        out.SetPosition(position);
        out.SetRotation(rotation);
    } else {
        out.SetPosition(view.Position());
        out.SetRotation(view.Rotation());
    }
}

}  // namespace engine
