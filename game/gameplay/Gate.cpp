/*
 * Turns a character's contact into a job, a woken station and a sound, after Awake has set the
 * picture and put the station to sleep.
 */
#include "game/gameplay/Gate.h"

#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundKeys.h"
#include "game/gameplay/GameplaySounds.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

void Gate::Awake() {
    SetPic(JobName(gateJobType));
    if (taskJob) taskJob->gameObject().SetActive(false);
}

void Gate::OnValidate() {
    SetPic(JobName(gateJobType));
}

void Gate::SetPic(std::string_view jobName) {
    // The match is exact, so a job without a picture of its name leaves them all hidden.
    for (const engine::Ref<engine::GameObject>& pic : listJobPic)
        if (pic) pic->SetActive(pic->Name() == jobName);
}

void Gate::OnTriggerEnter(engine::Collider& other) {
    PlayerModel* player = other.GetComponent<PlayerModel>();
    if (!player) return;
    // The job is given first, so the station does not wake while the character still has the old
    // one.
    player->OnTouchGate(gateJobType);
    if (taskJob) taskJob->gameObject().SetActive(true);
    GameplaySounds::Play(SoundKeys::Gate);
    if (engine::Trace::On())
        engine::Trace::Event("gate").Object("object", gameObject()).Str("job", JobName(gateJobType));
}

}  // namespace Pelorin
