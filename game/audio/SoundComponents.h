// Registers the sound and device components, with the engine's audio types, under their scene-file names.
#pragma once

namespace Pelorin {

void RegisterSoundComponents();

}  // namespace Pelorin
