// Registers every component type of the game under its scene-file name ("Pelorin.Gate").
#pragma once

namespace Pelorin {

void RegisterGameComponents();

}  // namespace Pelorin
