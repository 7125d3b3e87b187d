// Registration of the gameplay scene's component types for scene files.
#pragma once

namespace Pelorin {

// Registers the level frame, the HUD, the character and the gates and tools as "Pelorin.<Class>".
void RegisterGameplayComponents();

}  // namespace Pelorin
