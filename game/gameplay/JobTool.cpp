/*
 * Covers both lives of a tool. A pickup reports its kind to the character on contact and destroys
 * itself; a held tool is resized, shown or hidden from outside and acts at a station through
 * DoTask. Both resizing methods end in ShareScale, which keeps the sub-tool at the same local
 * scale.
 */
#include "game/gameplay/JobTool.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

void JobTool::OnTriggerEnter(engine::Collider& other) {
    if (inCharacter) return;
    PlayerModel* player = other.GetComponent<PlayerModel>();
    if (!player) return;
    // Worked out before OnTouchJobTool, which may change the current tool and make a first pickup
    // look like an upgrade. None is excluded, so empty hands never count as a match.
    const bool upgrade = player->CurrentJobTool() != JobType::None && player->CurrentJobTool() == jobToolType;
    player->OnTouchJobTool(jobToolType);
    GameplaySounds::Play(upgrade ? SoundKeys::Upgrade : SoundKeys::Pickup);
    if (engine::Trace::On()) {
        auto line = engine::Trace::Event("tool");
        line.Object("object", gameObject())
            .Str("kind", JobName(jobToolType))
            .Str("action", upgrade ? "upgrade" : "take");
        // The character may have no held tool of this kind to show.
        if (const JobTool* held = player->GetCurrentJobTool())
            line.Vec3("scale", held->transform().LocalScale());
    }
    engine::Destroy(gameObject());
}

void JobTool::DoReset() {
    transform().SetLocalScale(engine::Vector3(startScale));
    ShareScale();
}

void JobTool::DoUpgrade() {
    // Growth is added, not multiplied: from a start of 0.01 with a rate of 0.01, two upgrades give
    // 0.03 on each axis.
    transform().SetLocalScale(transform().LocalScale() + engine::Vector3(scaleRate));
    ShareScale();
}

void JobTool::SetActiveObj(bool active) {
    gameObject().SetActive(active);
    if (subTool) subTool->SetActive(active);
}

void JobTool::DoTask(engine::Transform& target, std::string_view status) {
    switch (jobToolType) {
        case JobType::Chef: {
            // The clone carries the tool's own field values, so a copy of a held tool also has
            // inCharacter set and ignores contacts while it flies.
            engine::GameObject& copy = engine::Instantiate(gameObject(), &target);
            copy.transform().SetRotation(engine::Quat::Identity);
            engine::Ref<JobTool> dish = copy.GetComponent<JobTool>();
            // The callback runs after this call has returned, so it owns a string made from the
            // `status` view. It holds the dish as a Ref, because the copy may be destroyed before
            // it lands.
            engine::Tween::Move(copy.transform(), target.Position(), ServeTime, false)
                .OnComplete([dish, trigger = std::string(status)] {
                    if (!dish) return;
                    if (engine::Animator* animator = dish->ToolAnimator()) {
                        animator->SetEnabled(true);
                        animator->SetTrigger(trigger);
                    }
                });
            break;
        }
        case JobType::Doctor:
            if (_animator) _animator->SetTrigger(status);
            engine::Log::Info(InjectLogLine);
            break;
        default:
            break;
    }
}

void JobTool::ShareScale() {
    if (subTool) subTool->transform().SetLocalScale(transform().LocalScale());
}

}  // namespace Pelorin
