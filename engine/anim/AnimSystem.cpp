/*
 * Keeps weak references to the registered animators and withdraws their offsets in the input step.
 */
#include "engine/anim/AnimSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimSystem& AnimSystem::Current() {
    return World::Current().GetSubsystem<AnimSystem>();
}

AnimSystem* AnimSystem::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSubsystem<AnimSystem>() : nullptr;
}

void AnimSystem::Add(Animator& animator) {
    const Ref<Animator> ref(animator);
    // Adding an animator twice leaves one entry.
    if (std::find(_animators.begin(), _animators.end(), ref) == _animators.end()) _animators.push_back(ref);
}

void AnimSystem::Remove(Animator& animator) {
    const Ref<Animator> ref(animator);
    // Entries whose animator is already gone are swept out in the same pass.
    std::erase_if(_animators, [&](const Ref<Animator>& a) { return !a || a == ref; });
}

void AnimSystem::OnInput() {
    // Withdraw does not touch this list, so iterating it directly holds.
    for (const Ref<Animator>& a : _animators)
        if (Animator* animator = a.Get()) animator->Withdraw();
}

}  // namespace engine
