/*
 * Registers the game's sound components together with the engine's audio types, so one call covers
 * both.
 */
#include "game/audio/SoundComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentType.h"
#include "game/audio/ButtonSound.h"
#include "game/audio/SceneMusic.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Utils.h"

namespace Pelorin {

void RegisterSoundComponents() {
    using engine::ComponentRegistry;
    // The sound manager works through engine audio sources, so scenes that carry it can name those
    // types as well.
    engine::RegisterAudioComponents();
    ComponentRegistry::Register<SoundManager>("Pelorin.SoundManager");
    ComponentRegistry::Register<Utils>("Pelorin.Utils");
    ComponentRegistry::Register<SceneMusic>("Pelorin.SceneMusic");
    ComponentRegistry::Register<ButtonSound>("Pelorin.ButtonSound");
}

}  // namespace Pelorin
