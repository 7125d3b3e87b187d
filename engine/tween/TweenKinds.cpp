// The tween module's own kinds: transforms, values through callables and delayed calls. Each is one row of
// TweenKind; the runner does the rest.
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenKind.h"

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
Transform& Tr(const TweenRecord& r) {
    return r.Target<Transform>();
}
Vector3 Mix3(const Vector4& a, const Vector4& b, float t) {
    return Xyz(a) * (1.0f - t) + Xyz(b) * t;
}
// Rounds in place: a value returned through a branch costs a copy through memory in the hottest loop.
void SnapIfAsked(const TweenRecord& r, Vector3& v) {
    if (r.Has(TweenRecord::Snapping)) v = glm::round(v);
}
Quaternion MixRotation(const Vector4& a, const Vector4& b, float t) {
    if (t <= 0.0f) return ToQuat(a);
    if (t >= 1.0f) return ToQuat(b);
    return glm::slerp(ToQuat(a), ToQuat(b), t);  // the shorter way round; extrapolates for overshooting eases
}

// Runs a value tween's callable, which is game code; its owner is the tween's target.
template <class Fn>
bool Guarded(const char* what, const TweenRecord& r, Fn&& fn) {
    return engine::Guarded({"tween", what, r.targetId}, std::forward<Fn>(fn));
}

// ---- reading the start ----

template <Vector3 (Transform::*Get)() const>
bool ReadVector(const TweenRecord& r, TweenExtras&, Vector4& v) {
    v = Vector4((Tr(r).*Get)(), 0.0f);
    return true;
}
template <Quaternion (Transform::*Get)() const>
bool ReadQuat(const TweenRecord& r, TweenExtras&, Vector4& v) {
    v = FromQuat((Tr(r).*Get)());
    return true;
}
bool ReadNothing(const TweenRecord&, TweenExtras&, Vector4& v) {
    v = Vector4{0.0f};
    return true;
}
bool ReadFloat(const TweenRecord& r, TweenExtras& x, Vector4& v) {
    const auto* access = std::get_if<TweenExtras::FloatAccess>(&x.access);
    v = Vector4{0.0f};
    if (!access || !access->get) return true;
    return Guarded("a tween's getter", r, [&] { v.x = access->get(); });
}
bool ReadColor(const TweenRecord& r, TweenExtras& x, Vector4& v) {
    const auto* access = std::get_if<TweenExtras::ColorAccess>(&x.access);
    v = Vector4{0.0f};
    if (!access || !access->get) return true;
    return Guarded("a tween's getter", r, [&] {
        const engine::Color c = access->get();
        v = {c.r, c.g, c.b, c.a};
    });
}

// ---- writing the value ----

template <void (Transform::*Set)(const Vector3&)>
bool WriteVector(const TweenRecord& r, TweenExtras&, float e) {
    Vector3 v = Mix3(r.start, r.end, e);
    SnapIfAsked(r, v);
    (Tr(r).*Set)(v);
    return true;
}
template <void (Transform::*Set)(const Quaternion&)>
bool WriteQuat(const TweenRecord& r, TweenExtras&, float e) {
    (Tr(r).*Set)(MixRotation(r.start, r.end, e));
    return true;
}
bool WriteEuler(const TweenRecord& r, TweenExtras&, float e) {
    Tr(r).SetRotation(Quat::Euler(Mix3(r.start, r.end, e)));
    return true;
}
bool WriteLocalEuler(const TweenRecord& r, TweenExtras&, float e) {
    Tr(r).SetLocalEulerAngles(Mix3(r.start, r.end, e));
    return true;
}
bool WriteRotateBy(const TweenRecord& r, TweenExtras&, float e) {
    Tr(r).SetLocalRotation(e <= 0.0f ? ToQuat(r.start) : ToQuat(r.start) * Quat::Euler(Xyz(r.end) * e));
    return true;
}
template <void (Transform::*Set)(const Vector3&)>
bool WriteJump(const TweenRecord& r, TweenExtras& x, float e) {
    Vector3 p = Mix3(r.start, r.end, e);
    // Each jump is a parabola over its share of the way, 0 at both ends and `height` in the middle.
    const float phase = e * static_cast<float>(x.jumps);
    const float f = phase - std::floor(phase);
    p.y += 4.0f * x.height * f * (1.0f - f);
    SnapIfAsked(r, p);
    (Tr(r).*Set)(p);
    return true;
}
bool WriteNothing(const TweenRecord&, TweenExtras&, float) {
    return true;
}
// The extras stay in place while a setter makes tweens; the record may not.
bool WriteFloat(const TweenRecord& r, TweenExtras& x, float e) {
    const auto* access = std::get_if<TweenExtras::FloatAccess>(&x.access);
    if (!access || !access->set) return true;
    float v = TweenMix(r.start, r.end, e).x;
    if (r.Has(TweenRecord::Snapping)) v = std::round(v);
    return Guarded("a tween's setter", r, [&] { access->set(v); });
}
bool WriteColor(const TweenRecord& r, TweenExtras& x, float e) {
    const auto* access = std::get_if<TweenExtras::ColorAccess>(&x.access);
    if (!access || !access->set) return true;
    const Vector4 v = TweenMix(r.start, r.end, e);
    return Guarded("a tween's setter", r, [&] { access->set(engine::Color(v.x, v.y, v.z, v.w)); });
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
// The transform kinds run no game code when they write, so they are written in batches (writeMany).
const TweenKind Position{.read = ReadVector<&Transform::Position>,
                         .write = WriteVector<&Transform::SetPosition>,
                         .writeMany = WriteEach<WriteVector<&Transform::SetPosition>>};
const TweenKind LocalPosition{.read = ReadVector<&Transform::LocalPosition>,
                              .write = WriteVector<&Transform::SetLocalPosition>,
                              .writeMany = WriteEach<WriteVector<&Transform::SetLocalPosition>>};
const TweenKind Rotation{.read = ReadQuat<&Transform::Rotation>,
                         .write = WriteQuat<&Transform::SetRotation>,
                         .resolveEnd = RotationEnd,
                         .shift = ShiftRotation,
                         .writeMany = WriteEach<WriteQuat<&Transform::SetRotation>>};
const TweenKind LocalRotation{.read = ReadQuat<&Transform::LocalRotation>,
                              .write = WriteQuat<&Transform::SetLocalRotation>,
                              .resolveEnd = RotationEnd,
                              .shift = ShiftRotation,
                              .writeMany = WriteEach<WriteQuat<&Transform::SetLocalRotation>>};
const TweenKind EulerRotation{.read = ReadVector<&Transform::EulerAngles>,
                              .write = WriteEuler,
                              .resolveEnd = EulerEnd,
                              .writeMany = WriteEach<WriteEuler>};
const TweenKind LocalEulerRotation{.read = ReadVector<&Transform::LocalEulerAngles>,
                                   .write = WriteLocalEuler,
                                   .resolveEnd = EulerEnd,
                                   .writeMany = WriteEach<WriteLocalEuler>};
const TweenKind RotateBy{.read = ReadQuat<&Transform::LocalRotation>,
                         .write = WriteRotateBy,
                         .resolveEnd = EndAsGiven,
                         .shift = ShiftRotateBy,
                         .writeMany = WriteEach<WriteRotateBy>};
const TweenKind Scale{.read = ReadVector<&Transform::LocalScale>,
                      .write = WriteVector<&Transform::SetLocalScale>,
                      .writeMany = WriteEach<WriteVector<&Transform::SetLocalScale>>};
// The arcs of a jump are extras.
const TweenKind Jump{.read = ReadVector<&Transform::Position>,
                     .write = WriteJump<&Transform::SetPosition>,
                     .usesExtras = true};
const TweenKind LocalJump{.read = ReadVector<&Transform::LocalPosition>,
                          .write = WriteJump<&Transform::SetLocalPosition>,
                          .usesExtras = true};
// Value tweens call game code through their callables, one by one.
const TweenKind Float{.read = ReadFloat, .write = WriteFloat, .usesExtras = true};
const TweenKind Color{.read = ReadColor, .write = WriteColor, .usesExtras = true};
const TweenKind Call{
    .read = ReadNothing, .write = WriteNothing, .resolveEnd = EndAsGiven, .shift = ShiftNothing};
}  // namespace TweenKinds

}  // namespace engine
