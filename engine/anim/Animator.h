// An animator driven by named triggers. Its states are the AnimatorState components on its object; a
// trigger starts the state of that name, which plays its procedural motion for the state's duration and
// then goes back to the looping state that played before it (or to rest). A trigger that no state answers
// is recorded and changes nothing. A disabled animator (switched off, or its object inactive) ignores
// triggers and holds its pose. Every trigger, taken or ignored, writes the `trigger` trace event.
//
// Motions move `body` (the animator's own object unless set) and swing the optional arms on top of
// whatever else places them: the motion's offset is laid on in LateUpdate and taken off again before the
// next frame's fixed steps and Update (the animation system's input step), so movement, tweens and physics
// always see and change the pose without the motion, and the picture shows it with. Depends on engine/core.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

class Animator final : public Component {
public:
    // Editor-set.
    Ref<Transform> body;     // what the motions move; empty: the animator's own object
    Ref<Transform> leftArm;  // optional parts the motions swing (hanging down from a shoulder pivot)
    Ref<Transform> rightArm;
    std::string entryState;  // trigger of the state it starts in (a looping walk, say); empty: at rest
    float speed = 1.0f;      // plays every motion this much faster

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    // Starts the state that answers `name` on an enabled animator; a disabled one only traces it.
    void SetTrigger(std::string_view name);
    // The trigger of the playing state; empty at rest.
    const std::string& CurrentState() const { return _current; }
    // Seconds the playing state has played.
    float StateTime() const { return _stateTime; }
    // Triggers this animator took while enabled, oldest first; the last TriggerMemory are kept.
    const std::deque<std::string>& Triggers() const { return _triggers; }
    // The state on this object that answers `name`, or nullptr.
    AnimatorState* FindState(std::string_view name) const;

    static constexpr std::size_t TriggerMemory = 32;

    // Takes this frame's motion offset off the body again; the animation system calls it each frame.
    void Withdraw();

private:
    struct Offset {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        Quaternion left{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion right{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void Play(const AnimatorState& state);
    void Rest();
    static Offset Motion(AnimMotion motion, float phase, float amount);
    void Apply(const Offset& offset);
    Transform& Body() const;

    std::string _current;
    std::string _returnTo;  // looping state to go back to when a one-shot state ends
    AnimMotion _motion = AnimMotion::None;
    float _duration = 1.0f;
    float _amount = 1.0f;
    bool _loop = false;
    float _stateTime = 0.0f;
    bool _applied = false;
    Offset _offset;  // what is laid on now
    Ref<Transform> _appliedBody, _appliedLeft, _appliedRight;
    std::deque<std::string> _triggers;
};

}  // namespace engine
