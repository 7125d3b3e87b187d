// Takes the enabled animators' motion offsets off their bodies at the start of each frame (the input step,
// before fixed steps and Update), so that everything else sees the pose without the motion. A World
// subsystem, made by the first animator enabled.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;

class AnimSystem final : public Subsystem {
public:
    static AnimSystem& Current();
    static AnimSystem* Find();

    void Add(Animator& animator);
    void Remove(Animator& animator);

    void OnInput() override;

private:
    std::vector<Ref<Animator>> _animators;
};

}  // namespace engine
