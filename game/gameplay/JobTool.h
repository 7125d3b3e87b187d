// A job tool: either a pickup lying on the track, which hands its kind to the character that touches it and
// is gone, or one of the held tools under the character's model (`inCharacter`), which the character shows,
// hides and grows and which ignores every contact. `subTool` is a second object that goes with the tool.
// At a task station the held tool plays its own part (DoTask). A pickup's contact writes the `tool` trace
// event. Depends on engine/physics, engine/anim and engine/tween.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/JobType.h"

namespace Pelorin {

class JobTool : public engine::Component {
public:
    static constexpr float ServeTime = 1.0f;  // s, the chef's dish flying to its target
    static constexpr const char* InjectLogLine = "inb ject";

    // Editor-set.
    JobType jobToolType = JobType::None;
    float startScale = 0.01f;  // uniform local scale of a held tool when it is taken
    float scaleRate = 0.01f;   // added to each axis of the local scale per upgrade
    bool inCharacter = false;
    engine::Ref<engine::GameObject> subTool;

    JobType JobToolType() const { return jobToolType; }
    // The animator on the tool's own object, taken when it is created.
    engine::Animator* ToolAnimator() const { return _animator.Get(); }

    // Back to the start size; the sub-tool takes the same local scale.
    void DoReset();
    // One step bigger on each axis; the sub-tool takes the same local scale.
    void DoUpgrade();
    // Shows or hides the tool together with its sub-tool.
    void SetActiveObj(bool active);
    // The held tool's part of a task, by kind. The chef's: a copy of the dish, placed under `target` as the
    // tool sits in the hand and upright in the world, flies to `target` over ServeTime and then plays the
    // trigger `status` on its animator, switched on for it. The doctor's: the trigger `status` on the
    // tool's own animator at once, and a line in the log. Every other kind: nothing.
    void DoTask(engine::Transform& target, std::string_view status);

    void VisitFields(engine::FieldVisitor& v) override {
        v("jobToolType", jobToolType);
        v("startScale", startScale);
        v("scaleRate", scaleRate);
        v("inCharacter", inCharacter);
        v("subTool", subTool);
    }
    void Awake() override { _animator = GetComponent<engine::Animator>(); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShareScale();

    engine::Ref<engine::Animator> _animator;
};

}  // namespace Pelorin
