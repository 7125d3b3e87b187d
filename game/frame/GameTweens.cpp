/*
 * Starts engine rotation tweens, writing a trace event just before each with the object, the goal
 * in Euler degrees and the duration. Both overloads share TraceRotate and return the tween to the
 * caller.
 */
#include "game/frame/GameTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace Pelorin {

namespace {
void TraceRotate(const engine::Transform& target, const engine::Vector3& eulerDegrees, float duration) {
    if (engine::Trace::On())
        engine::Trace::Event("rotate")
            .Object("object", target.gameObject())
            .Vec3("to", eulerDegrees)
            .Num("duration", duration);
}
}  // namespace

engine::Tween GameTweens::Rotate(engine::Transform& target, const engine::Vector3& eulerDegrees,
                                 float duration) {
    TraceRotate(target, eulerDegrees, duration);
    return engine::Tween::Rotate(target, engine::Quat::Euler(eulerDegrees), duration);
}

engine::Tween GameTweens::Rotate(engine::Transform& target, const engine::Quaternion& rotation,
                                 float duration) {
    // Only the trace gets the Euler form; the tween receives the quaternion itself, so the
    // conversion cannot alter the motion.
    TraceRotate(target, engine::Quat::ToEuler(rotation), duration);
    return engine::Tween::Rotate(target, rotation, duration);
}

}  // namespace Pelorin
