/*
 * Names the state's fields for the field visitor and repairs values that playback could not use: a
 * bad duration or amount is logged and replaced by 1, while an empty trigger only draws a warning
 * and the state is kept.
 */
#include "engine/anim/AnimatorState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr EnumEntry kMotionNames[] = {{0, "None"},  {1, "Hop"},   {2, "Wave"},  {3, "Spin"},
                                      {4, "Slump"}, {5, "Punch"}, {6, "Cheer"}, {7, "Walk"}};
}

std::span<const EnumEntry> EnumNames<AnimMotion>::Entries() {
    return kMotionNames;
}

void AnimatorState::VisitFields(FieldVisitor& v) {
    v("trigger", trigger);
    v("motion", motion);
    v("duration", duration);
    v("loop", loop);
    v("amount", amount);
}

void AnimatorState::OnValidate() {
    // The negated comparison also catches NaN, which compares false with everything; isfinite is
    // there for infinity.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        Log::Error("[anim] AnimatorState '", trigger, "' on '", gameObject().Path(), "': duration ", duration,
                   " must be more than 0 seconds; 1 is used");
        duration = 1.0f;
    }
    if (!std::isfinite(amount)) {
        Log::Error("[anim] AnimatorState '", trigger, "' on '", gameObject().Path(),
                   "': amount is not a finite number; 1 is used");
        amount = 1.0f;
    }
    if (trigger.empty())
        Log::Warning("[anim] AnimatorState on '", gameObject().Path(),
                     "' has no trigger; nothing can start it");
}

}  // namespace engine
