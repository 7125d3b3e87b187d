/*
 * Lists the enabled cameras in drawing order and turns a camera's placement and lens fields into
 * view and projection matrices. OnEnable and OnDisable keep the registry's list, and the order is
 * worked out at each query, so a changed depth counts from the next call. Unusable lens values are
 * logged by OnValidate but stay in the fields; ProjectionMatrix replaces them each time it is
 * called.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
constexpr EnumEntry kClearNames[] = {{0, "SolidColor"}, {1, "Depth"}, {2, "Nothing"}};

struct ClipPlanes {
    float nearPlane;
    float farPlane;
};

// Planes a projection can use: near above 0 and far beyond it, whatever the scene file says.
ClipPlanes Sanitised(float nearPlane, float farPlane) {
    const float n = nearPlane > 1e-4f ? nearPlane : 0.01f;
    // The margin keeps far - near, which the projection divides by, away from zero: near 0.3 with
    // far 0.3 gives far 300.
    const float f = farPlane > n * 1.001f ? farPlane : n * 1000.0f;
    return {n, f};
}
}  // namespace

std::span<const EnumEntry> EnumNames<CameraClearFlags>::Entries() {
    return kClearNames;
}

void Camera::VisitFields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("clearFlags", clearFlags);
    v("depth", depth);
    v("cullingMask", cullingMask);
}

void Camera::OnValidate() {
    // Written as a negated range so that NaN, which fails every comparison, is reported too.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
        Log::Error("[render] Camera on '", gameObject().Path(), "': fieldOfView ", fieldOfView,
                   " must lie between 0 and 180 degrees; 60 is used");
    if (!(nearClipPlane > 0.0f) || !(farClipPlane > nearClipPlane))
        Log::Error("[render] Camera on '", gameObject().Path(), "': clip planes ", nearClipPlane, " to ",
                   farClipPlane, " need 0 < near < far");
}

void Camera::OnEnable() {
    RenderRegistry::Add(&RenderRegistry::cameras, this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(&RenderRegistry::cameras, this);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    RenderRegistry* r = RenderRegistry::Find();
    if (!r) return;
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are a few cameras).
    for (Camera* c : r->cameras) {
        auto at = out.end();
        // The walk stops at an equal depth, so ties keep the registry's order: depths 1, 0, 1 come
        // out as 0, 1, 1 with the first 1 still ahead of the last.
        while (at != out.begin() && (*(at - 1))->depth > c->depth)
            --at;
        out.insert(at, c);
    }
}

Camera* Camera::Main() {
    RenderRegistry* r = RenderRegistry::Find();
    if (!r || r->cameras.empty()) return nullptr;
    Camera* best = r->cameras.front();
    // Only a strictly lower depth replaces the best, so a tie goes to the earlier camera, the same
    // one AllCameras puts first.
    for (Camera* c : r->cameras)
        if (c->depth < best->depth) best = c;
    return best;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The engine looks along +z; OpenGL's view space along -z: mirror z after undoing the camera placement.
    const Transform& t = transform();
    // Only position and rotation go in, so the object's scale does not stretch the view.
    const Matrix4x4 placement = glm::translate(Matrix4x4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = fieldOfView > 0.0f && fieldOfView < 180.0f ? fieldOfView : 60.0f;
    const ClipPlanes p = Sanitised(nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, p.nearPlane, p.farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix(w / h) * view;
    const float distance = -view.z;
    // Clip w is the distance along the view axis; near zero the division would blow up, so the
    // screen's centre stands in.
    if (std::fabs(clip.w) < 1e-7f) return {w * 0.5f, h * 0.5f, distance};
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to pixels: on a screen 800 wide, x = 0.5 lands at 600. Behind the camera w is
    // negative and mirrors x and y, so check the sign of z before using them.
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, distance};
}

}  // namespace engine
