// One state of an Animator, set in the scene beside it: the trigger that starts it, how long it plays and
// the procedural motion it gives the figure. An Animator uses every AnimatorState on its own object.
//
//     {"type": "Anim.AnimatorState", "fields": {"trigger": "TouchGate", "motion": "Hop", "duration": 0.6}}
//
// Depends on engine/core.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Procedural motions. Each moves the animator's body (and its arms when it has them) about its rest pose.
enum class AnimMotion : std::int32_t {
    None = 0,   // the rest pose
    Hop = 1,    // a jump straight up and a squash on landing
    Wave = 2,   // one arm raised and swinging; the body rocks a little
    Spin = 3,   // a full turn about the up axis
    Slump = 4,  // falls limp: sinks and tips forward, and stays so
    Punch = 5,  // a lunge forward with the right arm thrust out
    Cheer = 6,  // small jumps with both arms up
    Walk = 7,   // a walk cycle: bobbing, swaying and swinging arms
};

template <>
struct EnumNames<AnimMotion> {
    static std::span<const EnumEntry> Entries();
};

class AnimatorState final : public Component {
public:
    // Editor-set.
    std::string trigger;  // the trigger name that starts this state
    AnimMotion motion = AnimMotion::None;
    float duration = 1.0f;  // seconds of one play of the motion
    bool loop = false;      // plays again and again until another trigger (walk cycles)
    float amount = 1.0f;    // scales the motion's size

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
};

}  // namespace engine
