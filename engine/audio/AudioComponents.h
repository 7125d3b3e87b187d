// Registers the audio component types under their scene-file names ("Audio.AudioSource"). Call once at
// start-up, before scene files are read.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
