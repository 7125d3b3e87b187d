/*
 * Ties each animation component type to the name it is registered under. The names must stay in
 * step with stored data using them.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Anim.Animator");
    ComponentRegistry::Register<AnimatorState>("Anim.AnimatorState");
    ComponentRegistry::Register<TimelinePlayer>("Anim.TimelinePlayer");
}

}  // namespace engine
