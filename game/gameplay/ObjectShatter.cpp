/*
 * Swaps two referenced objects by toggling their active state, each optional.
 */
#include "game/gameplay/ObjectShatter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Shatter.h"

namespace Pelorin {

void ObjectShatter::VisitFields(engine::FieldVisitor& v) {
    v("beforeObj", beforeObj);
    v("afterObj", afterObj);
}

void ObjectShatter::Awake() {
    if (beforeObj) beforeObj->SetActive(true);
    if (afterObj) afterObj->SetActive(false);
}

void ObjectShatter::ActiveShatterObj(engine::Transform& actor) {
    if (beforeObj) beforeObj->SetActive(false);
    // The broken variant goes active before its Shatter is looked up and fired, because Explosion
    // pushes just the bodies that Shatter::Awake has gathered.
    if (afterObj) afterObj->SetActive(true);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (!afterObj) return;
    if (Shatter* shatter = afterObj->GetComponentInChildren<Shatter>()) shatter->Explosion(actor);
}

}  // namespace Pelorin
