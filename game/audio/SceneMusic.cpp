/*
 * Hands the scene's music settings to the sound manager once, at start; an empty key leaves
 * whatever is playing alone.
 */
#include "game/audio/SceneMusic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"

namespace Pelorin {

void SceneMusic::Start() {
    if (music.empty()) return;
    SoundManager* manager = SoundManager::Instance();
    if (!manager) {
        engine::Log::Warning("[SceneMusic] on '", gameObject().Path(),
                             "': no SoundManager in the loaded scenes, so '", music,
                             "' does not play; the boot scene carries one");
        return;
    }
    // A key that is already current returns early there, so this loop and delay are then ignored.
    manager->PlayMusic(music, loop, delay);
}

}  // namespace Pelorin
