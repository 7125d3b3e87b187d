/*
 * Forwards a sound key to the sound manager, or stays silent without one.
 */
#include "game/gameplay/GameplaySounds.h"

#include "game/audio/SoundManager.h"

namespace Pelorin {

void GameplaySounds::Play(std::string_view key) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySfx(key);
}

}  // namespace Pelorin
