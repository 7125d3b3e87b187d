/*
 * Filters trigger contacts down to colliders whose own object carries a PlayerModel, then passes
 * that collider's transform to the ObjectShatter it finds.
 */
#include "game/gameplay/ShatterOnTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/ObjectShatter.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

void ShatterOnTouch::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetComponent<PlayerModel>()) return;
    // Switched off before the target is looked up, so a missing target is also reported once
    // instead of at each contact.
    if (auto* trigger = GetComponent<engine::Collider>()) trigger->SetEnabled(false);
    ObjectShatter* target = GetComponentInChildren<ObjectShatter>();
    if (!target) {
        engine::Log::Warning("[gameplay] ShatterOnTouch on '", gameObject().Path(),
                             "': no ObjectShatter on its object or below it to break");
        return;
    }
    target->ActiveShatterObj(other.transform());
}

}  // namespace Pelorin
