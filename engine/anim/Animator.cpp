/*
 * Plays one state at a time as a procedural offset added to the pose that other code sets.
 * SetTrigger or Start picks a state and Play copies its settings; LateUpdate then advances the
 * time, turns it into a phase from 0 to 1, has Motion compute the offset and Apply lay it on.
 * Withdraw undoes exactly that offset before the next one goes on. The _applied flag pairs the
 * two, so an offset is neither stacked nor removed twice.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float TwoPi = 2.0f * Mathf::PI;

// Eases from 0 to 1 with no slope at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// lets callers pass ramps that run past 1.
float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// 0 at both ends, 1 in the middle: the shape of one push of a motion.
float Bump(float u) {
    return std::sin(Mathf::PI * std::clamp(u, 0.0f, 1.0f));
}

Quaternion About(const Vector3& axis, float degrees) {
    return Quat::AngleAxis(degrees, axis);
}

// Arms hang down from the shoulder: turning the right arm about +z lifts it out to the right, the left arm
// about -z to the left; turning either about -x swings it forward.
constexpr float ArmsUp = 165.0f;

}  // namespace

void Animator::VisitFields(FieldVisitor& v) {
    v("body", body);
    v("leftArm", leftArm);
    v("rightArm", rightArm);
    v("entryState", entryState);
    v("speed", speed);
}

void Animator::OnValidate() {
    // Written as a negated comparison so that NaN fails it too; the second test catches infinity.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        Log::Error("[anim] Animator on '", gameObject().Path(), "': speed ", speed,
                   " must be 0 or more; 1 is used");
        speed = 1.0f;
    }
}

void Animator::OnEnable() {
    AnimSystem::Current().Add(*this);
}

void Animator::OnDisable() {
    // The pose stays as it stands: the offset laid on last becomes part of it.
    _applied = false;
    // Forgetting the offset without undoing it is what keeps the pose, and a later Withdraw finds
    // nothing to take off.
    _offset = Offset{};
    // Find, unlike Current, does not create the system just to remove something from it.
    if (AnimSystem* system = AnimSystem::Find()) system->Remove(*this);
}

void Animator::Start() {
    // A trigger taken before Start has already set _current, and the entry state must not override
    // it.
    if (!entryState.empty() && _current.empty()) {
        if (const AnimatorState* s = FindState(entryState))
            Play(*s);
        else
            Log::Warning("[anim] Animator on '", gameObject().Path(),
                         "': no AnimatorState answers entryState '", entryState, "'");
    }
}

Transform& Animator::Body() const {
    Transform* b = body.Get();
    return b ? *b : transform();
}

AnimatorState* Animator::FindState(std::string_view name) const {
    // When several states share a trigger, the first in component order wins.
    for (AnimatorState* s : gameObject().GetComponents<AnimatorState>())
        if (s->trigger == name) return s;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    const bool on = IsActiveAndEnabled();
    if (Trace::On()) {
        auto line = Trace::Event("trigger");
        line.Object("object", gameObject()).Str("name", name);
        if (!on) line.Bool("enabled", false);
    }
    if (!on) return;
    // Remembered before the lookup, so names that no state answers are kept as well.
    _triggers.emplace_back(name);
    if (_triggers.size() > TriggerMemory) _triggers.pop_front();
    if (const AnimatorState* s = FindState(name)) Play(*s);
}

void Animator::Play(const AnimatorState& state) {
    _current = state.trigger;
    _motion = state.motion;
    // LateUpdate divides by the duration, so zero or less becomes one second.
    _duration = state.duration > 0.0f ? state.duration : 1.0f;
    _amount = state.amount;
    _loop = state.loop;
    _stateTime = 0.0f;
    // Only looping states are remembered. After a looping walk, a hop followed by a punch still
    // returns to the walk.
    if (_loop) _returnTo = state.trigger;
}

void Animator::Rest() {
    _current.clear();
    _motion = AnimMotion::None;
    _loop = false;
    _stateTime = 0.0f;
}

void Animator::LateUpdate() {
    _stateTime += Time::DeltaTime() * speed;
    // Slump is exempt: its phase stays at 1, which holds the limp pose until another trigger.
    if (!_loop && !_current.empty() && _stateTime >= _duration && _motion != AnimMotion::Slump) {
        // A one-shot state is over: back to the walk (or whatever looped) before it, else to rest.
        const AnimatorState* back =
            _returnTo.empty() || _returnTo == _current ? nullptr : FindState(_returnTo);
        if (back)
            Play(*back);
        else
            Rest();
    }
    float phase = _stateTime / _duration;
    // A loop keeps the fraction, so 2.5 durations give phase 0.5; a one-shot state stops at 1.
    phase = _loop ? phase - std::floor(phase) : std::min(phase, 1.0f);
    // Does nothing if the input step already withdrew the offset; otherwise it keeps two offsets
    // from adding up.
    Withdraw();
    Apply(Motion(_motion, phase, _amount));
}

// Depends on its arguments alone: u is the phase from 0 to 1 and a scales the strength. Parts a
// motion leaves unset keep the identity offset.
Animator::Offset Animator::Motion(AnimMotion motion, float u, float a) {
    Offset o;
    const Vector3 X = Vec3::Right, Y = Vec3::Up, Z = Vec3::Forward;
    switch (motion) {
        case AnimMotion::None:
            break;
        case AnimMotion::Hop: {
            // Up and down in the first four fifths, then a squash as it lands.
            const float air = std::min(u / 0.8f, 1.0f);
            // The parabola 4 * air * (1 - air) peaks at 1 when air is 0.5, so with a = 1 the top
            // is 0.9 units, at u = 0.4.
            o.position = Y * (0.9f * a * 4.0f * air * (1.0f - air));
            const float squash = u > 0.8f ? 0.18f * a * Bump((u - 0.8f) / 0.2f) : 0.0f;
            // At u = 0.9 and a = 1 the height shrinks to 0.82 while the width and depth grow to
            // 1.09.
            o.scale = Vector3(1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f);
            o.left = About(-Z, 35.0f * a * Bump(air));
            o.right = About(Z, 35.0f * a * Bump(air));
            break;
        }
        case AnimMotion::Wave: {
            // Raises the arm over the first 15 percent and lowers it over the last, so the motion
            // starts and ends at the resting pose.
            const float raise = Smooth(u / 0.15f) * Smooth((1.0f - u) / 0.15f);
            const float swing = std::sin(TwoPi * 3.0f * u);
            // Swings between 115 and 165 degrees when fully raised and a = 1.
            o.right = About(Z, raise * (ArmsUp - 25.0f + 25.0f * swing) * a);
            o.rotation = About(Z, -6.0f * a * raise * swing);
            break;
        }
        case AnimMotion::Spin:
            // With a = 1 this ends on a full turn, which looks the same as the start, so dropping
            // the offset causes no jump.
            o.rotation = About(Y, 360.0f * a * Smooth(u));
            o.position = Y * (0.25f * a * Bump(u));
            break;
        case AnimMotion::Slump: {
            // Sinks and tips forward as it goes limp, arms dropping forward; it stays so at the end.
            const float e = 1.0f - (1.0f - u) * (1.0f - u);
            o.position = Y * (-0.45f * a * e);
            o.rotation = About(X, 75.0f * a * e);
            o.left = About(-X, 40.0f * a * e);
            o.right = About(-X, 40.0f * a * e);
            break;
        }
        case AnimMotion::Punch: {
            // Wind up in the first third, thrust in the second, come back in the last.
            const float thrust = u < 0.33f ? -0.3f * Smooth(u / 0.33f)
                                           : (u < 0.66f ? -0.3f + 1.3f * Smooth((u - 0.33f) / 0.33f)
                                                        : 1.0f - Smooth((u - 0.66f) / 0.34f));
            o.position = Z * (0.45f * a * thrust);
            o.rotation = About(X, 12.0f * a * thrust);
            o.right = About(-X, 90.0f * a * std::max(thrust, 0.0f));
            // Moves during the wind-up only: thrust reaches -0.3, which gives 30 * 0.3 * 3 = 27
            // degrees at a = 1.
            o.left = About(-X, 30.0f * a * std::max(-thrust, 0.0f) * 3.0f);
            break;
        }
        case AnimMotion::Cheer: {
            // One and a half sine cycles with the sign dropped make three hops.
            o.position = Y * (0.35f * a * std::fabs(std::sin(TwoPi * 1.5f * u)));
            const float up = Smooth(u / 0.12f) * Smooth((1.0f - u) / 0.12f);
            const float wiggle = 12.0f * std::sin(TwoPi * 4.0f * u);
            o.left = About(-Z, up * (ArmsUp + wiggle) * a);
            o.right = About(Z, up * (ArmsUp - wiggle) * a);
            break;
        }
        case AnimMotion::Walk: {
            // One full sine cycle per phase, zero at both ends, so the loop joins without a step.
            // The absolute value below gives two bobs per cycle, and the arms swing in opposition.
            const float s = std::sin(TwoPi * u);
            o.position = Y * (0.12f * a * std::fabs(s));
            o.rotation = About(Z, 4.0f * a * s) * About(Y, 5.0f * a * s);
            o.left = About(-X, 35.0f * a * s);
            o.right = About(-X, -35.0f * a * s);
            break;
        }
    }
    return o;
}

void Animator::Apply(const Offset& offset) {
    Transform& b = Body();
    b.SetLocalPosition(b.LocalPosition() + offset.position);
    // Multiplied on the right, so Withdraw must multiply by the inverse on the right as well to
    // cancel it.
    b.SetLocalRotation(b.LocalRotation() * offset.rotation);
    b.SetLocalScale(b.LocalScale() * offset.scale);
    if (Transform* l = leftArm.Get()) l->SetLocalRotation(l->LocalRotation() * offset.left);
    if (Transform* r = rightArm.Get()) r->SetLocalRotation(r->LocalRotation() * offset.right);
    // Remembers what was actually moved, since body or the arms may be reassigned before the
    // offset comes off.
    _appliedBody = &b;
    _appliedLeft = leftArm;
    _appliedRight = rightArm;
    _offset = offset;
    _applied = true;
}

void Animator::Withdraw() {
    if (!_applied) return;
    _applied = false;
    if (Transform* b = _appliedBody.Get()) {
        // Undoes the offset relative to the current pose instead of restoring a saved one, so
        // position changes made meanwhile survive.
        b->SetLocalPosition(b->LocalPosition() - _offset.position);
        b->SetLocalRotation(b->LocalRotation() * glm::inverse(_offset.rotation));
        const Vector3 s = _offset.scale;
        const Vector3 now = b->LocalScale();
        // A zero factor cannot be divided out, so that axis keeps its current scale.
        b->SetLocalScale(Vector3(s.x != 0.0f ? now.x / s.x : now.x, s.y != 0.0f ? now.y / s.y : now.y,
                                 s.z != 0.0f ? now.z / s.z : now.z));
    }
    if (Transform* l = _appliedLeft.Get())
        l->SetLocalRotation(l->LocalRotation() * glm::inverse(_offset.left));
    if (Transform* r = _appliedRight.Get())
        r->SetLocalRotation(r->LocalRotation() * glm::inverse(_offset.right));
    _offset = Offset{};
}

}  // namespace engine
