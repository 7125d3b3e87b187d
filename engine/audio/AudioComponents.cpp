/*
 * Puts AudioSource in the component registry so that it can be found by name.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("Audio.AudioSource");
}

}  // namespace engine
