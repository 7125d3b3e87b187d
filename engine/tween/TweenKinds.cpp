// The tween module's own kinds: transforms, values through callables and delayed calls. Each is one row of
// TweenKind; the runner does the rest.
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenKind.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {

Quaternion ToQuat(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 FromQuat(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Xyz(const Vector4& v) {
    return {v.x, v.y, v.z};
}
Vector3 Mix3(const Vector4& a, const Vector4& b, float t) {
    return Xyz(a) * (1.0f - t) + Xyz(b) * t;
}
Vector3 SnapIf(const Vector3& v, bool snap) {
    return snap ? glm::round(v) : v;
}
Vector3 Mixed(const TweenRecord& r, float e) {
    return SnapIf(Mix3(r.start, r.end, e), r.Has(TweenRecord::Snapping));
}
Quaternion MixRotation(const Vector4& a, const Vector4& b, float t) {
    if (t <= 0.0f) return ToQuat(a);
    if (t >= 1.0f) return ToQuat(b);
    return glm::slerp(ToQuat(a), ToQuat(b), t);  // the shorter way round; extrapolates for overshooting eases
}
Transform& Tr(const TweenRecord& r) {
    return r.Target<Transform>();
}

// Runs game code; an exception is logged and reported as false.
template <class Fn>
bool Guarded(const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error("[tween] ", what, " threw: ", e.what());
    } catch (...) {
        Log::Error("[tween] ", what, " threw");
    }
    return false;
}

// ---- reading the start ----

template <Vector3 (Transform::*Get)() const>
bool ReadVector(TweenRunner&, const TweenRecord& r, Vector4& v) {
    v = Vector4((Tr(r).*Get)(), 0.0f);
    return true;
}
template <Quaternion (Transform::*Get)() const>
bool ReadQuat(TweenRunner&, const TweenRecord& r, Vector4& v) {
    v = FromQuat((Tr(r).*Get)());
    return true;
}
bool ReadNothing(TweenRunner&, const TweenRecord&, Vector4& v) {
    v = Vector4{0.0f};
    return true;
}
bool ReadFloat(TweenRunner& runner, const TweenRecord& r, Vector4& v) {
    const auto* access = std::get_if<TweenCallables::FloatAccess>(&runner.CallablesOf(r).access);
    v = Vector4{0.0f};
    if (!access || !access->get) return true;
    return Guarded("a tween's getter", [&] { v.x = access->get(); });
}
bool ReadColor(TweenRunner& runner, const TweenRecord& r, Vector4& v) {
    const auto* access = std::get_if<TweenCallables::ColorAccess>(&runner.CallablesOf(r).access);
    v = Vector4{0.0f};
    if (!access || !access->get) return true;
    return Guarded("a tween's getter", [&] {
        const engine::Color c = access->get();
        v = {c.r, c.g, c.b, c.a};
    });
}

// ---- writing the value ----

template <void (Transform::*Set)(const Vector3&)>
bool WriteVector(TweenRunner&, const TweenRecord& r, float e) {
    (Tr(r).*Set)(Mixed(r, e));
    return true;
}
template <void (Transform::*Set)(const Quaternion&)>
bool WriteQuat(TweenRunner&, const TweenRecord& r, float e) {
    (Tr(r).*Set)(MixRotation(r.start, r.end, e));
    return true;
}
bool WriteEuler(TweenRunner&, const TweenRecord& r, float e) {
    Tr(r).SetRotation(Quat::Euler(Mix3(r.start, r.end, e)));
    return true;
}
bool WriteLocalEuler(TweenRunner&, const TweenRecord& r, float e) {
    Tr(r).SetLocalEulerAngles(Mix3(r.start, r.end, e));
    return true;
}
bool WriteRotateBy(TweenRunner&, const TweenRecord& r, float e) {
    Tr(r).SetLocalRotation(e <= 0.0f ? ToQuat(r.start) : ToQuat(r.start) * Quat::Euler(Xyz(r.end) * e));
    return true;
}
template <void (Transform::*Set)(const Vector3&)>
bool WriteJump(TweenRunner&, const TweenRecord& r, float e) {
    Vector3 p = Mix3(r.start, r.end, e);
    // Each jump is a parabola over its share of the way, 0 at both ends and `height` in the middle.
    const float phase = e * static_cast<float>(r.jumps);
    const float f = phase - std::floor(phase);
    p.y += 4.0f * r.height * f * (1.0f - f);
    (Tr(r).*Set)(SnapIf(p, r.Has(TweenRecord::Snapping)));
    return true;
}
bool WriteNothing(TweenRunner&, const TweenRecord&, float) {
    return true;
}
// The callables live in a deque, which keeps them in place while a setter makes tweens.
bool WriteFloat(TweenRunner& runner, const TweenRecord& r, float e) {
    const auto* access = std::get_if<TweenCallables::FloatAccess>(&runner.CallablesOf(r).access);
    if (!access || !access->set) return true;
    float v = TweenMix(r.start, r.end, e).x;
    if (r.Has(TweenRecord::Snapping)) v = std::round(v);
    return Guarded("a tween's setter", [&] { access->set(v); });
}
bool WriteColor(TweenRunner& runner, const TweenRecord& r, float e) {
    const auto* access = std::get_if<TweenCallables::ColorAccess>(&runner.CallablesOf(r).access);
    if (!access || !access->set) return true;
    const Vector4 v = TweenMix(r.start, r.end, e);
    return Guarded("a tween's setter", [&] { access->set(engine::Color(v.x, v.y, v.z, v.w)); });
}

// ---- relative ends and incremental loops ----

Vector4 RotationEnd(const Vector4& start, const Vector4& end, bool relative) {
    return relative ? FromQuat(Quat::Normalize(ToQuat(start) * ToQuat(end))) : end;
}
// Each axis the shortest way, or the angles added as they stand (so +360 turns).
Vector4 EulerEnd(const Vector4& start, const Vector4& end, bool relative) {
    const Vector3 s = Xyz(start);
    return Vector4(relative ? s + Xyz(end) : ShortestEulerTarget(s, Xyz(end)), 0.0f);
}
// Always a turn on top of the start rotation; a call has no end value.
Vector4 EndAsGiven(const Vector4&, const Vector4& end, bool) {
    return end;
}

void ShiftRotation(TweenRecord& r, int cycles) {
    const Quaternion step = Quat::Normalize(ToQuat(r.end) * glm::inverse(ToQuat(r.start)));
    Quaternion s = ToQuat(r.start), e = ToQuat(r.end);
    for (int k = 0; k < cycles; ++k) {
        s = Quat::Normalize(step * s);
        e = Quat::Normalize(step * e);
    }
    r.start = FromQuat(s);
    r.end = FromQuat(e);
}
void ShiftRotateBy(TweenRecord& r, int cycles) {
    const Quaternion turn = Quat::Euler(Xyz(r.end));
    Quaternion s = ToQuat(r.start);
    for (int k = 0; k < cycles; ++k)
        s = Quat::Normalize(s * turn);
    r.start = FromQuat(s);
}
void ShiftNothing(TweenRecord&, int) {}

}  // namespace

namespace TweenKinds {
const TweenKind Position{ReadVector<&Transform::Position>, WriteVector<&Transform::SetPosition>, nullptr,
                         nullptr};
const TweenKind LocalPosition{ReadVector<&Transform::LocalPosition>,
                              WriteVector<&Transform::SetLocalPosition>, nullptr, nullptr};
const TweenKind Rotation{ReadQuat<&Transform::Rotation>, WriteQuat<&Transform::SetRotation>, RotationEnd,
                         ShiftRotation};
const TweenKind LocalRotation{ReadQuat<&Transform::LocalRotation>, WriteQuat<&Transform::SetLocalRotation>,
                              RotationEnd, ShiftRotation};
const TweenKind EulerRotation{ReadVector<&Transform::EulerAngles>, WriteEuler, EulerEnd, nullptr};
const TweenKind LocalEulerRotation{ReadVector<&Transform::LocalEulerAngles>, WriteLocalEuler, EulerEnd,
                                   nullptr};
const TweenKind RotateBy{ReadQuat<&Transform::LocalRotation>, WriteRotateBy, EndAsGiven, ShiftRotateBy};
const TweenKind Scale{ReadVector<&Transform::LocalScale>, WriteVector<&Transform::SetLocalScale>, nullptr,
                      nullptr};
const TweenKind Jump{ReadVector<&Transform::Position>, WriteJump<&Transform::SetPosition>, nullptr, nullptr};
const TweenKind LocalJump{ReadVector<&Transform::LocalPosition>, WriteJump<&Transform::SetLocalPosition>,
                          nullptr, nullptr};
const TweenKind Float{ReadFloat, WriteFloat, nullptr, nullptr};
const TweenKind Color{ReadColor, WriteColor, nullptr, nullptr};
const TweenKind Call{ReadNothing, WriteNothing, EndAsGiven, ShiftNothing};
}  // namespace TweenKinds

}  // namespace engine
