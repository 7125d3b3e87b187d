// The tweening facility: moves, rotations, scales, jumps, UI fades, float and colour tweens and delayed calls
// that run over time with an ease, in the frame's tween phase (after timed sequences, before LateUpdate).
// Depends on engine/core (objects, transforms, time) and engine/sequence (WaitForTween). The UI fades are
// provided by engine/ui, which brings the tween kinds of its graphics (TweenKind.h).
//
//     Tween::LocalMove(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Timing. A tween made in a frame before its tween phase (Update, a sequence, between frames in a test)
// begins in that phase; one made during the phase (a completion callback) begins in the same phase, after
// the tweens made before it; one made after the phase (LateUpdate, end of frame) begins in the next frame's
// phase. In the phase in which it begins it advances by 0; then each phase advances it by that frame's game
// time (or unscaled time). Its start value is captured when its delay is over: at once, with no delay, in
// the phase in which it begins. It completes, with its end value written exactly and its callback run, in
// the first phase in which delay + duration × loops have passed: a 0.5 s tween made in the Update of
// frame N with 1/60 s frames completes in frame N + 30. A sequence waiting on it goes on in frame N + 31,
// since sequences run before tweens.
//
// Lifetime. A tween holds its target (and an optional owner) by id: once either is destroyed the tween is
// killed without its callback, and nothing touches the destroyed object. A finished or killed tween is
// gone; its handles read as inactive and every call on them does nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Ease.h"

namespace engine {

class Graphic;
class Transform;

// What a looping tween does when a cycle ends.
enum class LoopType : std::uint8_t {
    Restart,      // the next cycle starts again from the start value
    Yoyo,         // every second cycle plays backwards, from the end value to the start value
    Incremental,  // each cycle goes on from where the last one ended by the same change
};

// A small copyable handle to a tween. A default handle names no tween. The setters return the handle, so
// they chain; they are meant for right after the tween is made (values that shape the start or end, such as
// SetRelative, count only until the start value is captured).
class Tween {
public:
    Tween() = default;

    // ---- transforms (the transform is the target) ----
    // World or local position to `end`; with snapping every component is rounded to whole units.
    static Tween Move(Transform& target, const Vector3& end, float duration, bool snapping = false);
    static Tween LocalMove(Transform& target, const Vector3& end, float duration, bool snapping = false);
    // World or local rotation to `end`, the shortest way (spherical interpolation).
    static Tween Rotate(Transform& target, const Quaternion& end, float duration);
    static Tween LocalRotate(Transform& target, const Quaternion& end, float duration);
    // World or local rotation to Euler angles (degrees) by interpolating the angles, each axis the shortest
    // way (at most 180 degrees). Relative: the angles are added to the start angles as they stand, so +360
    // turns.
    static Tween RotateEuler(Transform& target, const Vector3& degrees, float duration);
    static Tween LocalRotateEuler(Transform& target, const Vector3& degrees, float duration);
    // Turns by `degrees` about the transform's own axes on top of its local rotation at the start (always
    // relative; +360 is a full turn).
    static Tween RotateBy(Transform& target, const Vector3& degrees, float duration);
    // Local scale.
    static Tween Scale(Transform& target, const Vector3& end, float duration);
    static Tween Scale(Transform& target, float end, float duration);
    // World or local position to `end` along `jumps` arcs (at least 1) that rise `height` above the straight
    // line; the ease shapes the progress along the way. Ends exactly at `end`.
    static Tween Jump(Transform& target, const Vector3& end, float height, int jumps, float duration,
                      bool snapping = false);
    static Tween LocalJump(Transform& target, const Vector3& end, float height, int jumps, float duration,
                           bool snapping = false);

    // ---- user-interface graphics (the graphic is the target; defined by engine/ui) ----
    // The alpha of a UI image or text, from its current alpha to `alpha`.
    static Tween Fade(Graphic& target, float alpha, float duration);
    // The whole colour of a UI graphic, alpha included.
    static Tween ColorTo(Graphic& target, const Color& end, float duration);

    // ---- values through callables; `owner` is the object the callables touch ----
    // The getter is called once, when the start value is captured; the setter once per frame while running.
    // Neither is called once `owner` is destroyed.
    static Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                         float end, float duration);
    static Tween ColorTo(const Object& owner, std::function<Color()> get,
                         std::function<void(const Color&)> set, const Color& end, float duration);
    // The same with callables that receive the live owner, so they never hold a reference that could dangle:
    //     Tween::FloatTo(image, [](Image& i) { return i.color.a; }, [](Image& i, float a) { i.color.a = a; },
    //                    0.8f, 0.5f);
    template <class T, class Get, class Set>
    requires std::derived_from<T, Object> && std::invocable<Get&, T&> && std::invocable<Set&, T&, float>
    static Tween FloatTo(T& owner, Get get, Set set, float end, float duration) {
        T* o = &owner;
        return FloatTo(static_cast<const Object&>(owner),
                       std::function<float()>([o, get] { return get(*o); }),
                       std::function<void(float)>([o, set](float v) { set(*o, v); }), end, duration);
    }
    template <class T, class Get, class Set>
    requires std::derived_from<T, Object> && std::invocable<Get&, T&> &&
        std::invocable<Set&, T&, const Color&>
    static Tween ColorTo(T& owner, Get get, Set set, const Color& end, float duration) {
        T* o = &owner;
        return ColorTo(
            static_cast<const Object&>(owner), std::function<Color()>([o, get] { return get(*o); }),
            std::function<void(const Color&)>([o, set](const Color& c) { set(*o, c); }), end, duration);
    }

    // Calls `callback` once `delay` seconds have passed (as its completion). With an owner (SetOwner) it is
    // killed, never run, once the owner is destroyed.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // Kills (or completes) every tween whose target or owner is `target`; returns how many.
    static int KillAll(const Object& target, bool complete = false);
    // Number of tweens that are active now.
    static std::size_t ActiveCount();

    // ---- settings ----
    Tween SetEase(Ease ease) const;
    // `overshoot` shapes the back eases (default 1.70158).
    Tween SetEase(Ease ease, float overshoot) const;
    // Seconds before the first cycle starts; the start value is captured when it is over.
    Tween SetDelay(float seconds) const;
    // Number of cycles in all (1 plays once; -1 repeats without end) and what each new cycle does.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is a change from the start value (positions, scales, floats and colours add; a rotation
    // is applied on top of the start rotation; Euler angles add without wrapping).
    Tween SetRelative(bool relative = true) const;
    // Runs on unscaled time: unaffected by the time scale, a 0 scale included.
    Tween SetIgnoreTimeScale(bool ignore = true) const;
    // Rounds written positions, scales and floats to whole units.
    Tween SetSnapping(bool snapping = true) const;
    // Ties the tween to a further object: once it is destroyed the tween is killed without its callback.
    Tween SetOwner(const Object& owner) const;
    // Runs when the tween completes (not when it is killed). Replaces an earlier callback.
    Tween OnComplete(std::function<void()> callback) const;

    // ---- control ----
    void Pause() const;
    void Play() const;
    // Back to the start value at once and playing from the beginning (delay included unless told otherwise),
    // as if begun now.
    void Restart(bool includeDelay = true) const;
    // Stops where it stands; the completion callback does not run.
    void Kill() const;
    // Jumps to the end (the end of the last cycle; of the current one when it loops without end), then runs
    // the completion callback. A tween whose target is gone is only killed.
    void Complete() const;

    // True until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenRunner;
    Tween(std::uint32_t slot, std::uint32_t serial) : _slot(slot), _serial(serial) {}

    std::uint32_t _slot = 0;
    std::uint32_t _serial = 0;  // 0: no tween
};

// For a timed sequence: `co_await WaitForTween(tween);` goes on once the tween has completed or was killed.
inline WaitUntil WaitForTween(Tween tween) {
    return WaitUntil{[tween] { return !tween.IsActive(); }};
}

}  // namespace engine
