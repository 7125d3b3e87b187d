/*
 * Makes tweens and forwards every operation on a handle to the TweenRunner, which holds the
 * tween's state; the handle carries just a slot and a serial. The makers pack their end value into
 * a Vector4 next to a kind that says how to read it, and what does not fit there (jump shape,
 * callables, callback) is attached by a second runner call before the handle is returned. The
 * other operations look the runner up with Find and do nothing, or report 0 or false, when there
 * is none.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenKind.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {

// The runner takes every end value as four floats; three-component ones leave the last at 0.
Vector4 V(const Vector3& v) {
    return {v, 0.0f};
}

// Every jump writes the `jump` trace event when it is made (it begins in this frame's tween phase).
void TraceJump(const Transform& target, const Vector3& end, float height, float duration) {
    // The arc height is written as "power"; the number of jumps is not part of the event.
    if (Trace::On())
        Trace::Event("jump")
            .Object("object", target.gameObject())
            .Vec3("to", end)
            .Num("power", height)
            .Num("duration", duration);
}

// Shared path of the transform makers. The kind decides whether the four floats are a position, a
// quaternion, angles in degrees or a scale, so kind and packing must be changed together.
Tween MakeOn(const TweenKind& kind, Transform& target, const Vector4& end, float duration, bool snapping) {
    const Tween t = TweenRunner::Get().Make(kind, &target, end, duration);
    return snapping ? t.SetSnapping() : t;
}

}  // namespace

Tween Tween::Move(Transform& target, const Vector3& end, float duration, bool snapping) {
    return MakeOn(TweenKinds::Position, target, V(end), duration, snapping);
}

Tween Tween::LocalMove(Transform& target, const Vector3& end, float duration, bool snapping) {
    return MakeOn(TweenKinds::LocalPosition, target, V(end), duration, snapping);
}

Tween Tween::Rotate(Transform& target, const Quaternion& end, float duration) {
    return MakeOn(TweenKinds::Rotation, target, {end.x, end.y, end.z, end.w}, duration, false);
}

Tween Tween::LocalRotate(Transform& target, const Quaternion& end, float duration) {
    return MakeOn(TweenKinds::LocalRotation, target, {end.x, end.y, end.z, end.w}, duration, false);
}

Tween Tween::RotateEuler(Transform& target, const Vector3& degrees, float duration) {
    // The angles travel as degrees, not as a quaternion, which could not tell a relative turn of
    // 360 from no turn at all.
    return MakeOn(TweenKinds::EulerRotation, target, V(degrees), duration, false);
}

Tween Tween::LocalRotateEuler(Transform& target, const Vector3& degrees, float duration) {
    return MakeOn(TweenKinds::LocalEulerRotation, target, V(degrees), duration, false);
}

Tween Tween::RotateBy(Transform& target, const Vector3& degrees, float duration) {
    return MakeOn(TweenKinds::RotateBy, target, V(degrees), duration, false);
}

Tween Tween::Scale(Transform& target, const Vector3& end, float duration) {
    return MakeOn(TweenKinds::Scale, target, V(end), duration, false);
}

Tween Tween::Scale(Transform& target, float end, float duration) {
    return MakeOn(TweenKinds::Scale, target, V(Vector3{end}), duration, false);
}

Tween Tween::Jump(Transform& target, const Vector3& end, float height, int jumps, float duration,
                  bool snapping) {
    const Tween t = MakeOn(TweenKinds::Jump, target, V(end), duration, snapping);
    // Needs the handle, so it follows the making; height and jump count have no room in the end
    // value.
    TweenRunner::Get().SetJump(t, height, jumps);
    TraceJump(target, end, height, duration);
    return t;
}

Tween Tween::LocalJump(Transform& target, const Vector3& end, float height, int jumps, float duration,
                       bool snapping) {
    const Tween t = MakeOn(TweenKinds::LocalJump, target, V(end), duration, snapping);
    TweenRunner::Get().SetJump(t, height, jumps);
    // "to" is a local position here but a world position when Jump writes it; the event does not
    // tell them apart.
    TraceJump(target, end, height, duration);
    return t;
}

Tween Tween::FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                     float end, float duration) {
    TweenRunner& runner = TweenRunner::Get();
    // The owner is registered as the tween's target, so KillAll(owner) finds the tween and the
    // callables end with the owner. The goal sits in the first float.
    const Tween t = runner.Make(TweenKinds::Float, &owner, {end, 0.0f, 0.0f, 0.0f}, duration);
    runner.SetFloatAccess(t, std::move(get), std::move(set));
    return t;
}

Tween Tween::ColorTo(const Object& owner, std::function<Color()> get, std::function<void(const Color&)> set,
                     const Color& end, float duration) {
    TweenRunner& runner = TweenRunner::Get();
    // All four floats are used, in the order r, g, b, a.
    const Tween t = runner.Make(TweenKinds::Color, &owner, {end.r, end.g, end.b, end.a}, duration);
    runner.SetColorAccess(t, std::move(get), std::move(set));
    return t;
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    TweenRunner& runner = TweenRunner::Get();
    // The delay is passed as the duration, so a 2 s call is a 2 s tween that ends by running the
    // callback. It has no target, so KillAll can reach it only after SetOwner.
    const Tween t = runner.Make(TweenKinds::Call, nullptr, Vector4{0.0f}, delay);
    // The callback takes the completion slot: a later OnComplete on the returned handle replaces
    // it.
    runner.SetOnComplete(t, std::move(callback));
    return ignoreTimeScale ? t.SetIgnoreTimeScale() : t;
}

int Tween::KillAll(const Object& target, bool complete) {
    TweenRunner* runner = TweenRunner::Find();
    // Matches by object id; with no runner there is nothing to kill, hence 0.
    return runner ? runner->KillAll(target.Id(), complete) : 0;
}

std::size_t Tween::ActiveCount() {
    const TweenRunner* runner = TweenRunner::Find();
    return runner ? runner->ActiveCount() : 0;
}

namespace {
// Every handle operation is harmless once the tween has ended or its World is gone.
template <class Fn>
Tween With(const Tween& t, Fn&& fn) {
    // fn runs before With returns, which is why the setters' lambdas can capture their arguments
    // and this by reference. The handle comes back even if nothing was done, so a chain never
    // breaks.
    if (TweenRunner* runner = TweenRunner::Find()) fn(*runner);
    return t;
}
}  // namespace

Tween Tween::SetEase(Ease ease) const {
    // Also puts the overshoot back to its default: SetEase(OutBack, 3) followed by SetEase(InBack)
    // swings with 1.70158, not 3.
    return With(*this, [&](TweenRunner& r) { r.SetEase(*this, ease, DefaultOvershoot); });
}
Tween Tween::SetEase(Ease ease, float overshoot) const {
    return With(*this, [&](TweenRunner& r) { r.SetEase(*this, ease, overshoot); });
}
Tween Tween::SetDelay(float seconds) const {
    return With(*this, [&](TweenRunner& r) { r.SetDelay(*this, seconds); });
}
Tween Tween::SetLoops(int loops, LoopType type) const {
    return With(*this, [&](TweenRunner& r) { r.SetLoops(*this, loops, type); });
}
Tween Tween::SetRelative(bool relative) const {
    return With(*this, [&](TweenRunner& r) { r.SetRelative(*this, relative); });
}
Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    return With(*this, [&](TweenRunner& r) { r.SetIgnoreTimeScale(*this, ignore); });
}
Tween Tween::SetSnapping(bool snapping) const {
    return With(*this, [&](TweenRunner& r) { r.SetSnapping(*this, snapping); });
}
Tween Tween::SetOwner(const Object& owner) const {
    return With(*this, [&](TweenRunner& r) { r.SetOwner(*this, owner); });
}
Tween Tween::OnComplete(std::function<void()> callback) const {
    // Moving out of the captured parameter is fine because With calls the lambda at most once.
    return With(*this, [&](TweenRunner& r) { r.SetOnComplete(*this, std::move(callback)); });
}

void Tween::Pause() const {
    if (TweenRunner* runner = TweenRunner::Find()) runner->Pause(*this);
}

void Tween::Play() const {
    if (TweenRunner* runner = TweenRunner::Find()) runner->Play(*this);
}

void Tween::Restart(bool includeDelay) const {
    if (TweenRunner* runner = TweenRunner::Find()) runner->Restart(*this, includeDelay);
}

void Tween::Kill() const {
    if (TweenRunner* runner = TweenRunner::Find()) runner->Kill(*this);
}

void Tween::Complete() const {
    if (TweenRunner* runner = TweenRunner::Find()) runner->Complete(*this);
}

bool Tween::IsActive() const {
    const TweenRunner* runner = TweenRunner::Find();
    // Without a runner the tween reads as ended, so a sequence in WaitForTween goes on instead of
    // waiting for ever.
    return runner && runner->IsActive(*this);
}

bool Tween::IsPlaying() const {
    const TweenRunner* runner = TweenRunner::Find();
    // False for a paused tween as well as an ended one; use IsActive to learn whether it is over.
    return runner && runner->IsPlaying(*this);
}

}  // namespace engine
