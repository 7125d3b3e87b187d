// Registers the user-interface component types under their scene-file names ("UI.Image"). Call once at
// start-up, before scene files are read. The event system is a World subsystem, not a component.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
